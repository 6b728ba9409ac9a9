// The library sidebar's actions: the place, smart views, libraries (the scope switch), collections, tags and pull
// to refresh.
#include <QPointer>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/screen/models/LibraryScreenRefresh.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduProvider.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

void LibraryScreenModel::setShowCreateCollection(bool v) {
    if (showCreateCollection_ == v) return;
    showCreateCollection_ = v;
    fieldChanged(&LibraryScreenModel::showCreateCollectionChanged);
}

void LibraryScreenModel::setNewCollectionName(std::string name) {
    if (newCollectionName_ == name) return;
    newCollectionName_ = std::move(name);
    emit newCollectionNameChanged();
}

void LibraryScreenModel::startCreateCollection() {
    setNewCollectionName("");
    setShowCreateCollection(true);
}

void LibraryScreenModel::selectCollectionFilter(const LibraryCollectionFilter& filter) {
    model_->setCollectionFilter(filter);
    model_->setSelectedDocumentIDs({});
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::selectLibraryScope(const LibraryScope& scope,
                                                                       std::shared_ptr<CatalogSyncSource> source) {
    auto& m = *model_;
    if (m.scope() == scope && !m.documents().empty()) return TaskCompletion::succeeded();
    m.cancelCatalogRefresh();
    m.setScope(scope);
    m.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    m.setIsSyntheticFixture(false);
    m.setSelectedDocumentIDs({});
    m.setIsSwitchingScope(true);
    m.setDocuments({});
    m.invalidateDocumentMemos();
    m.setTrashedDocuments({});
    m.setCollections({});
    m.setDocumentIDsByCollection({});
    m.setLastSynced(std::nullopt);
    m.setCatalogLibraryVersion(std::nullopt);

    const auto token = ++scopeSwitchToken_;
    auto done = TaskCompletion::make();
    QPointer<LibraryScreenModel> screen(this);
    auto refreshed = LibraryScreenRefresh::refreshCatalog(std::move(source), false, QPointer<LibraryModel>(model_));
    refreshed->whenFinished([screen, token, scope, done](std::exception_ptr) {
        // A later switch owns the model's scope and its isSwitchingScope now.
        if (screen && token == screen->scopeSwitchToken_) {
            auto& m = *screen->model_;
            if (m.documents().empty()) {
                auto snapshot = LibraryCatalogSnapshot::loadActive();
                if (snapshot && snapshot->scopeKey == scope.scopeKey())
                    m.applyCatalogSnapshot(*snapshot, L10nCatalog::localizedText("library.model.cache"));
            }
            m.setIsSwitchingScope(false);
        }
        done->finish();
    });
    return done;
}

std::shared_ptr<TaskCompletion> LibraryScreenModel::refreshFromSidebar() {
    if (!session_->isSignedIn() || model_->isSyntheticFixture()) return TaskCompletion::succeeded();
    return refreshCatalog();
}

void LibraryScreenModel::toggleTag(const std::string& tag, bool wasSelected) {
    if (!wasSelected) QuillarAnalytics::trackFeatureUsed("tag_filter", std::nullopt, std::string("library"));
    model_->toggleTag(tag);
}

void LibraryScreenModel::tapCollection(const std::string& collectionID) {
    const auto filter = LibraryCollectionFilter::collection(collectionID);
    if (!(model_->collectionFilter() == filter))
        QuillarAnalytics::trackFeatureUsed("collection_filter", std::nullopt, std::string("library"));
    model_->setCollectionFilter(filter);
    model_->setSelectedDocumentIDs({});
}

}  // namespace quillar
