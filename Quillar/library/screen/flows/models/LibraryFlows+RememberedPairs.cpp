// Bringing back the partner a paper was last read beside: the decision, logged once a memory exists, and the pair
// opened side by side at their pages.
#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/PairMemoryStore.h"

namespace quillar {

namespace {

using Skip = PairMemoryStore::SkipReason;

void logPairs(const std::string& message) { DiagnosticsLog::append("pair-memory", message); }

std::optional<Skip> skipOfState(PairPartnerState state) {
    switch (state) {
    case PairPartnerState::elsewhere: return Skip::partnerElsewhere;
    case PairPartnerState::notOnDevice: return Skip::partnerNotOnDevice;
    case PairPartnerState::trashed: return Skip::partnerTrashed;
    case PairPartnerState::gone: return Skip::partnerGone;
    case PairPartnerState::ready: return std::nullopt;
    }
    return std::nullopt;
}

std::string successLine(const std::string& fileId, const RememberedPair& pair) {
    std::string line = "open " + fileId + " on " + std::string(rawValue(pair.pane)) + " p." +
                       (pair.page ? std::to_string(*pair.page + 1) : std::string("asked")) + " beside " +
                       pair.partner.fileId + " p." + std::to_string(pair.partnerPage + 1);
    if (pair.panesSwapped) line += " · swapped";
    if (pair.pagesLinked) line += " · linked";
    return line;
}

}  // namespace

std::optional<RememberedPair> LibraryFlows::rememberedPair(const OpenPaper& paper, bool allowed) {
    auto* s = screen();
    if (!s || paper.isSample) return std::nullopt;
    auto& session = s->openDocuments();
    const bool known = session.isOpen(paper.fileId) || session.snapshot(paper.fileId).has_value();
    const bool compact = s->isCompact();
    const bool dualByDefault = Preferences::defaultReaderLayout() == DefaultReaderLayoutMode::dual;
    const bool asked = session.hasPendingNavigation(paper.fileId, paper.zozuduItemKey);
    if (!allowed || known) return std::nullopt;

    auto store = pairMemory();
    const auto memory = store->memory(paper.fileId);
    if (!memory) return std::nullopt;
    auto alone = [&](Skip reason) -> std::optional<RememberedPair> {
        logPairs("open " + paper.fileId + " alone · " + std::string(PairMemoryStore::skipReasonWord(reason)));
        return std::nullopt;
    };
    if (!memory->partner) return alone(Skip::noPartner);

    const auto lookup = store->resolvePartner(*memory->partner, *s->model());
    if (lookup.state == PairPartnerState::gone) {
        store->forget(paper.fileId);
        return alone(Skip::partnerGone);
    }
    if (!memory->dual) return alone(Skip::notTwoPanes);
    if (compact) return alone(Skip::compactWidth);
    if (!dualByDefault) return alone(Skip::singleByDefault);
    if (auto skip = skipOfState(lookup.state)) return alone(*skip);
    // A memory pointing at the paper itself, or a partner without a paper, is no pair.
    if (!lookup.paper || lookup.paper->fileId == paper.fileId) return std::nullopt;

    RememberedPair pair;
    pair.partner = *lookup.paper;
    pair.pane = memory->pane;
    pair.panesSwapped = memory->panesSwapped;
    pair.pagesLinked = memory->pagesLinked;
    if (!asked) pair.page = std::max(memory->page, 0);
    pair.partnerPage = std::max(memory->partnerPage, 0);
    logPairs(successLine(paper.fileId, pair));
    return pair;
}

void LibraryFlows::openRememberedPair(const RememberedPair& pair, const OpenPaper& paper) {
    auto* s = screen();
    if (!s) return;
    auto& session = s->openDocuments();
    session.open(pair.partner);
    session.showPair(paper.fileId, pair.pane, pair.partner.fileId, pair.panesSwapped);
    if (pair.page) session.pendingJumps()[paper.fileId] = *pair.page;
    session.pendingJumps()[pair.partner.fileId] = pair.partnerPage;
    if (pair.pagesLinked)
        session.pendingLinkedPages() = pair.pane == ReaderPane::right
                                           ? OpenDocumentsSession::LinkedPages{pair.partner.fileId, paper.fileId}
                                           : OpenDocumentsSession::LinkedPages{paper.fileId, pair.partner.fileId};
}

}  // namespace quillar
