#include "Quillar/ink/reading/ReadingInkBasisCapture.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"
#include "Quillar/ink/reading/ReadingInkTextWindow.h"
#include "Quillar/pdf/LineJoinBasis.h"

namespace quillar {

namespace {

using Capture = ReadingInkBasisCapture;
using Table = StaleStructureStore::Table;
using Block = StaleStructureStore::Table::Block;
using RangeList = ReadingInkTextWindow::RangeList;

std::int64_t primaryBucket(const std::string& blockID) { return readingInkBucketNumber(blockID); }
std::int64_t secondaryBucket(const std::string& blockID) { return readingInkBucketNumber(blockID + "\x1f" "2"); }

TimePoint wholeSeconds(TimePoint t) { return std::chrono::floor<std::chrono::seconds>(t); }

const char* formName(StaleStructureStore::TextForm form) {
    return form == StaleStructureStore::TextForm::lineJoin ? "lineJoin" : "display";
}

// The uniqueness requests of one call, per document version: version 0 is the current document, version k + 1 stale
// table k. While collecting, a request only records its text; after resolution it is answered from the book.
class AmbiguityBook {
public:
    explicit AmbiguityBook(const Capture::Input& input) : input_(input), versions_(input.staleTables.size() + 1) {}

    std::optional<RangeList> ask(std::size_t version, const std::string& text) {
        Version& v = versions_[version];
        if (collecting_) {
            if (v.recorded.insert(text).second) v.texts.push_back(text);
            return std::nullopt;
        }
        if (auto found = v.ranges.find(text); found != v.ranges.end()) return found->second;
        return ReadingInkTextWindow::ambiguousRangesOfText(text, documentTexts(version));
    }

    // Checks every recorded text, one batch per version, and switches to answering.
    void resolve() {
        for (std::size_t version = 0; version < versions_.size(); ++version) {
            Version& v = versions_[version];
            if (v.texts.empty()) continue;
            auto ranges = ReadingInkTextWindow::ambiguousRanges(v.texts, documentTexts(version));
            for (std::size_t i = 0; i < v.texts.size(); ++i) v.ranges.emplace(v.texts[i], std::move(ranges[i]));
        }
        collecting_ = false;
    }

private:
    struct Version {
        std::vector<std::string> texts;  // distinct, in the order first asked
        std::set<std::string> recorded;
        std::unordered_map<std::string, RangeList> ranges;
        std::optional<std::vector<std::string>> staleTexts;
    };

    const std::vector<std::string>& documentTexts(std::size_t version) {
        if (version == 0) return input_.documentTexts;
        Version& v = versions_[version];
        if (!v.staleTexts) {
            v.staleTexts.emplace();
            for (const auto& block : input_.staleTables[version - 1].blocks)
                if (block.text) v.staleTexts->push_back(*block.text);
        }
        return *v.staleTexts;
    }

    const Capture::Input& input_;
    std::vector<Version> versions_;
    bool collecting_ = true;
};

// The working state of one call: the stale tables' lookups, each built at most once, and the book.
class Run {
public:
    explicit Run(const Capture::Input& input)
        : input_(input), byBucket_(input.staleTables.size()), captions_(input.staleTables.size()), book_(input) {
        byID_.resize(input.staleTables.size());
        for (std::size_t k = 0; k < input.staleTables.size(); ++k)
            for (const auto& block : input.staleTables[k].blocks) byID_[k].try_emplace(block.id, &block);
    }

    AmbiguityBook& book() { return book_; }

    std::optional<ReadingInkBasis> basisFor(const Capture::Bucket& B) {
        const std::optional<ReadingInkBasis>& E = B.basis;

        // 1. The screen block and the block id.
        const Capture::ScreenBlock* S = nullptr;
        std::optional<std::string> blockID;
        std::optional<BlockInkIdentity> adopted;
        if (B.identity) {
            auto found = input_.screen.find(primaryBucket(B.identity->blockID));
            if (found != input_.screen.end() && found->second.blockID == B.identity->blockID) S = &found->second;
            blockID = B.identity->blockID;
        } else if (auto found = input_.screen.find(B.bucket); found != input_.screen.end()) {
            S = &found->second;
            blockID = S->blockID;
            adopted = S->identity;
        }

        // 2. and 3. The stale pick: by block id, else (only without an identity) by bucket number. A bucket that is
        // its block's secondary bucket belongs to the screen row, never to a stale block.
        std::optional<Pick> pick;
        bool byNumber = !B.identity;
        if (blockID) {
            if (secondaryBucket(*blockID) == B.bucket) {
                byNumber = false;
            } else {
                std::vector<Pick> candidates;
                for (std::size_t k = 0; k < byID_.size(); ++k)
                    if (auto found = byID_[k].find(*blockID); found != byID_[k].end())
                        candidates.push_back({k, found->second});
                pick = preferred(candidates);
            }
        }
        if (!pick && byNumber) {
            std::vector<Pick> candidates;
            for (std::size_t k = 0; k < input_.staleTables.size(); ++k) {
                const auto& numbers = bucketNumbers(k);
                if (auto found = numbers.find(B.bucket); found != numbers.end()) candidates.push_back({k, found->second});
            }
            pick = preferred(candidates);
        }

        // 4. Vetoes: a written basis takes no stale basis, and a replayed table does not displace a first-hand one.
        const bool written = E && E->source.raw() == "written";
        const bool replayVeto = pick && isReplay(input_.staleTables[pick->table]) && E &&
                                E->source.raw() == "stale-ast" && E->replayed != true && E->text;

        // 5. Derivation.
        std::optional<ReadingInkBasis> basis;
        if (pick) {
            if (!written && !replayVeto) basis = staleBasis(*pick, E, adopted);
        } else if (S && (S->lineJoinText || S->region || adopted)) {
            basis = screenBasis(*S, B, adopted);
        }

        // 6. The uniqueness of a written text.
        if (written && !E->uniqueChecked && E->text &&
            (!basis || basis->source.rank() <= ReadingInkBasis::Source::written().rank())) {
            ReadingInkBasis checked = *E;
            checked.ambiguous = book_.ask(0, *E->text);
            checked.uniqueChecked = true;
            checked.capturedAt = input_.now;  // with its fraction: the moment the check was made
            checked.retained.reset();
            basis = std::move(checked);
        }
        return basis;
    }

private:
    struct Pick {
        std::size_t table;
        const Block* block;
    };

    static bool isReplay(const Table& table) { return table.origin == "replay"; }

    // The first candidate in line-join form, else the first.
    static std::optional<Pick> preferred(const std::vector<Pick>& candidates) {
        for (const auto& candidate : candidates)
            if (candidate.block->textForm == StaleStructureStore::TextForm::lineJoin) return candidate;
        if (candidates.empty()) return std::nullopt;
        return candidates.front();
    }

    const std::unordered_map<std::int64_t, const Block*>& bucketNumbers(std::size_t k) {
        auto& numbers = byBucket_[k];
        if (!numbers) {
            numbers.emplace();
            for (const auto& block : input_.staleTables[k].blocks) numbers->try_emplace(primaryBucket(block.id), &block);
        }
        return *numbers;
    }

    const std::map<std::string, std::vector<double>>& captionRegions(std::size_t k) {
        auto& regions = captions_[k];
        if (!regions) regions = input_.staleTables[k].captionRegions();
        return *regions;
    }

    ReadingInkBasis screenBasis(const Capture::ScreenBlock& S, const Capture::Bucket& B,
                                const std::optional<BlockInkIdentity>& adopted) const {
        ReadingInkBasis basis;
        basis.source = !B.identity       ? ReadingInkBasis::Source::adopted()
                       : B.wasReanchored ? ReadingInkBasis::Source::moved()
                                         : ReadingInkBasis::Source::sameID();
        basis.estimator = input_.estimator;
        basis.blockID = S.blockID;
        basis.kind = S.kind;
        basis.page = S.page;
        basis.lastPage = S.lastPage;
        if (S.lineJoinText) {
            basis.text = S.lineJoinText;
            basis.textForm = "lineJoin";
        } else {
            basis.text = S.label;
        }
        basis.region = S.region;
        basis.identity = adopted;
        basis.capturedAt = wholeSeconds(input_.now);
        return basis;
    }

    // The text of a stale block in the form the basis records: estimator versions 12 to 14 kept display text, which
    // is rebuilt into line-join form from the block's line map where its kind has one.
    static std::optional<std::pair<std::string, std::string>> staleText(const Table& T, const Block& K) {
        if (!K.text) return std::nullopt;
        if (T.estimatorVersion < 12 || T.estimatorVersion > 14 || K.textForm == StaleStructureStore::TextForm::lineJoin)
            return std::pair{*K.text, std::string(formName(K.textForm))};
        static const std::set<std::string> joinedKinds = {"paragraph", "heading", "reference", "headerFooter"};
        if (!K.kind || !joinedKinds.contains(*K.kind) || !K.lineMap || K.lineMap->empty()) return std::nullopt;
        std::vector<LineJoinBasis::Line> lines;
        lines.reserve(K.lineMap->size());
        for (const auto& entry : *K.lineMap) {
            LineJoinBasis::Line line;
            line.offset = entry.blockTextOffset;
            line.length = entry.utf16Length;
            line.insertedSpaces = entry.insertedSpaces.value_or(std::vector<std::int64_t>{});
            line.legacyTail = entry.legacyTail;
            if (entry.legacyEdits)
                for (const auto& edit : *entry.legacyEdits) line.edits.push_back({edit.at, edit.length, edit.was});
            lines.push_back(std::move(line));
        }
        auto basis = LineJoinBasis::fromLines(utf16(*K.text), lines);
        if (!basis) return std::nullopt;
        return std::pair{basis->lineJoinText(), std::string("lineJoin")};
    }

    ReadingInkBasis staleBasis(const Pick& pick, const std::optional<ReadingInkBasis>& E,
                               const std::optional<BlockInkIdentity>& adopted) {
        const Table& T = input_.staleTables[pick.table];
        const Block& K = *pick.block;
        ReadingInkBasis basis;
        basis.source = ReadingInkBasis::Source::staleAST();
        basis.estimator = T.estimatorVersion;
        basis.blockID = K.id;
        basis.kind = K.kind;
        basis.page = K.page;
        basis.lastPage = K.lastPage ? K.lastPage : K.page;
        const auto text = staleText(T, K);
        if (text) {
            basis.text = text->first;
            basis.textForm = text->second;
        }
        basis.uniqueChecked = text.has_value();
        if (K.region)
            basis.region = K.region;
        else if (K.kind == "caption")
            if (const auto& regions = captionRegions(pick.table); regions.contains(K.id)) basis.region = regions.at(K.id);
        basis.identity = adopted;
        basis.capturedAt = wholeSeconds(input_.now);
        if (isReplay(T))
            basis.replayed = true;
        else
            basis.ownTableCapturedAt = wholeSeconds(T.capturedAt);
        basis.contentSha1 = trimmedNonEmpty(T.contentSha1);

        // The present list stands when the basis is otherwise the same; else the text is checked against its table.
        if (E && E->source.raw() == "stale-ast" && E->uniqueChecked && E->ambiguous) {
            ReadingInkBasis present = *E;
            present.ambiguous.reset();
            if (ReadingInkBasis::sameContent(basis, present)) {
                basis.ambiguous = E->ambiguous;
                return basis;
            }
        }
        if (text) basis.ambiguous = book_.ask(pick.table + 1, text->first);
        return basis;
    }

    const Capture::Input& input_;
    std::vector<std::unordered_map<std::string, const Block*>> byID_;
    std::vector<std::optional<std::unordered_map<std::int64_t, const Block*>>> byBucket_;
    std::vector<std::optional<std::map<std::string, std::vector<double>>>> captions_;
    AmbiguityBook book_;
};

}  // namespace

ReadingInkBasisCapture::Output ReadingInkBasisCapture::capture(const Input& input) {
    Run run(input);
    // First pass: only records the texts whose uniqueness is asked; its bases are thrown away.
    for (const auto& bucket : input.buckets) (void)run.basisFor(bucket);
    run.book().resolve();
    Output output;
    for (const auto& bucket : input.buckets)
        if (auto basis = run.basisFor(bucket)) output.bases.insert_or_assign(bucket.bucket, std::move(*basis));
    return output;
}

}  // namespace quillar
