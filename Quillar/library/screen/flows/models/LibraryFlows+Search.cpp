// The documents column: its title, the search field's reports, pull to refresh, and its reactions to changes of
// the filter, the scope and the document window's key.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/LibrarySearchReport.h"
#include "Quillar/library/screen/flows/models/LibraryFlows.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

void LibraryFlows::handleSearchQueryChange() {
    auto* s = screen();
    if (!s) return;
    auto& model = *s->model();
    const auto query = model.searchQuery();
    QuillarAnalytics::noteLibrarySearch(query, static_cast<std::int64_t>(model.visibleDocuments()->size()));
}

void LibraryFlows::reportFinishedSearch() {
    if (auto* s = screen()) LibrarySearchReport::reportFinishedSearch(s->model()->documents());
}

void LibraryFlows::searchPresentationChanged(bool presented) {
    if (!presented) reportFinishedSearch();
}

void LibraryFlows::pullToRefresh(Done done) {
    auto* s = screen();
    if (!s || !s->session().isSignedIn() || s->model()->isSyntheticFixture()) return done();
    s->refreshCatalog()->whenFinished([done = std::move(done)](std::exception_ptr) { done(); });
}

void LibraryFlows::collectionFilterOrScopeChanged() {
    if (auto* s = screen(); s && s->isSelecting()) s->endSelecting();
}

void LibraryFlows::documentWindowKeyMayHaveChanged() {
    auto* s = screen();
    if (!s) return;
    auto key = s->model()->documentWindowKey();
    if (key == observedWindowKey_) return;
    observedWindowKey_ = std::move(key);
    s->documentWindow().reset();
}

std::string LibraryFlows::listTitle() {
    auto* s = screen();
    if (!s) return {};
    auto& model = *s->model();
    if (s->isSelecting()) {
        const auto count = static_cast<std::int64_t>(model.selectedDocuments().size());
        if (count > 0) return L10nCatalog::formattedText("library.org.bulk.selected_count", {count});
        return L10nCatalog::localizedText("library.org.bulk.select_title");
    }
    const auto& filter = model.collectionFilter();
    if (filter.kind() == LibraryCollectionFilter::Kind::collection) {
        for (const auto& collection : model.collections())
            if (collection.id == filter.collectionName()) return collection.name;
        return L10nCatalog::localizedText("library.section.collections");
    }
    auto label = filter.localizedLabel();
    return label.empty() ? L10nCatalog::localizedText("library.title") : label;
}

}  // namespace quillar
