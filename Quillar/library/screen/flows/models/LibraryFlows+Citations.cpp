// The citation entries of a library row's menu: copying the paper's BibTeX entry or citation key, with its
// status texts as a transient notice and a nudge toward the notes folder.
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/reader/models/CopyNotice.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr const char* notesFolderHint = "hint.notes_folder";

}  // namespace

std::vector<LibraryScreenFlows::CiteMenuEntry> LibraryFlows::citeMenu(const RemoteDocument&) {
    if (!services().citations->isAvailable()) return {};
    return {{"cite.menu.bibtex", "text.quote", CitationCopier::Kind::bibtex},
            {"cite.menu.key", "key", CitationCopier::Kind::key}};
}

void LibraryFlows::copyCitation(CitationCopier::Kind kind, const RemoteDocument& document) {
    const bool bibtex = kind == CitationCopier::Kind::bibtex;
    QuillarAnalytics::trackFeatureUsed(bibtex ? "copy_bibtex" : "copy_citation_key", std::string("context_menu"),
                                       std::string("library"));
    // The menu returns at once; the copy runs on the main queue afterwards.
    later(Duration::zero(), [kind, document](LibraryFlows& flows) {
        auto status = [life = flows.lifetime(), &flows](const std::string& text) {
            if (!life.expired()) flows.notice().show(text, citationNoticeDuration);
        };
        auto done = [life = flows.lifetime(), &flows](CitationCopier::Result result) {
            if (life.expired()) return;
            flows.notice().show(result.finalStatus, citationNoticeDuration);
            auto& center = flows.hints();
            if (flows.services().notesFolderChosen())
                center.noteHintUsed(notesFolderHint);
            else if (flows.services().offersAppSettings)  // the folder is chosen in the settings
                center.scheduleHint(notesFolderHint, notesFolderHintDelay);
        };
        flows.services().citations->copy(kind, document, status, done);
    });
}

}  // namespace quillar
