// The library's own hints: two at the library's start, and the quiet help after a search that found nothing.
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"

namespace quillar {

namespace {

constexpr const char* rowMenuHint = "hint.library.row_menu";
constexpr const char* shortcutsHint = "hint.shortcuts";
constexpr const char* crossSearchHint = "hint.cross_search";
constexpr std::size_t rowMenuHintDocuments = 5;

}  // namespace

void LibraryFlows::scheduleLibraryHints() {
    auto* s = screen();
    if (!s) return;
    auto& center = hints();
    // The first launch teaches enough on its own.
    if (center.launchCount() < 2) return;
    if (s->model()->documents().size() >= rowMenuHintDocuments) center.scheduleHint(rowMenuHint, rowMenuHintDelay);
    // This application always runs on a desktop computer, where the keyboard shortcuts apply; the hint points at
    // their list in the settings.
    if (services_.offersAppSettings) center.scheduleHint(shortcutsHint, shortcutsHintDelay);
}

void LibraryFlows::scheduleQuietHelp(const std::string& query) {
    if (trimmingWhitespaceAndNewlines(query).empty()) return;
    // Not kept or cancelled: each wait checks its own query, so only the query the user settled on can show it.
    later(quietHelpDelay, [query](LibraryFlows& flows) {
        auto* s = flows.screen();
        auto& model = *s->model();
        if (model.searchQuery() != query) return;
        const auto visible = model.filteredDocuments();
        if (visible && !visible->empty()) return;
        if (platform::Defaults::standard().boolForKey(HintCenter::quietHelpKey)) return;
        auto& center = flows.hints();
        if (!center.showNow(crossSearchHint)) center.showWhenFree(crossSearchHint);
    });
}

}  // namespace quillar
