// Organisation actions over the whole selection, one document at a time, with progress.
#include <memory>
#include <thread>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

namespace {

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

ZozuduItemPatch deletedPatch(std::int64_t deleted) {
    ZozuduItemPatch patch;
    patch.deleted = deleted;
    return patch;
}

}  // namespace

bool LibraryModel::beginBulkIfAllowed(const std::vector<RemoteDocument>& documents) {
    if (documents.empty() || isBulkWorking_ || state_.isSyntheticFixture) return false;
    beginBulk(static_cast<int>(documents.size()));
    return true;
}

void LibraryModel::runBulk(std::vector<RemoteDocument> documents, BulkKind kind) {
    auto successes = std::make_shared<int>(0);
    QPointer<LibraryModel> self(this);
    std::thread([self, documents = std::move(documents), kind, successes] {
        for (const auto& document : documents) {
            std::exception_ptr failure;
            try {
                kind.write(document);
            } catch (...) {
                failure = std::current_exception();
            }
            MainQueue::shared().post([self, document, failure, kind, successes] {
                if (!self) return;
                if (failure) {
                    self->setErrorMessage(describe(failure));
                } else {
                    kind.applied(*self, document);
                    ++*successes;
                }
                self->setBulkCompleted(self->bulkCompleted_ + 1);
            });
        }
        MainQueue::shared().post([self, kind, successes] {
            if (!self) return;
            if (kind.close) kind.close(*self);
            self->catalogDidChange();
            self->setSelectedDocumentIDs({});
            self->setStatusMessage(L10nCatalog::formattedText(kind.confirmationKey, {std::int64_t(*successes)}));
            self->resetBulkProgress();
        });
    }).detach();
}

// Trash and restore name the scope's library, and the collection runs move the provider to it first: the
// provider's own library follows whatever listing ran last.
void LibraryModel::moveSelectionToTrash(std::shared_ptr<ZozuduProvider> provider) {
    auto documents = selectedDocuments();
    if (!beginBulkIfAllowed(documents)) return;
    const auto groupID = state_.scope.groupID();
    runBulk(std::move(documents),
            {[provider, groupID](const RemoteDocument& d) {
                 provider->libraryAPI()->patchItem(provider->userID(), d.id, groupID, deletedPatch(1), {});
             },
             [](LibraryModel& m, const RemoteDocument& d) { m.moveToTrashLocally(d); },
             [](LibraryModel& m) {
                 auto trash = m.state_.trashedDocuments;
                 m.sortByTitle(trash);
                 m.setTrashedDocuments(std::move(trash));
             },
             "library.org.bulk.done_trash"});
}

void LibraryModel::restoreSelection(std::shared_ptr<ZozuduProvider> provider) {
    auto documents = selectedDocuments();
    if (!beginBulkIfAllowed(documents)) return;
    const auto groupID = state_.scope.groupID();
    runBulk(std::move(documents),
            {[provider, groupID](const RemoteDocument& d) {
                 provider->libraryAPI()->patchItem(provider->userID(), d.id, groupID, deletedPatch(0), {});
             },
             [](LibraryModel& m, const RemoteDocument& d) { m.restoreLocally(d); },
             [](LibraryModel& m) { m.setDocuments(m.sortDocuments(m.state_.documents, m.state_.sortOrder)); },
             "library.org.bulk.done_restore"});
}

void LibraryModel::addSelectionToCollection(const std::string& collectionID, std::shared_ptr<ZozuduProvider> provider) {
    auto documents = selectedDocuments();
    if (!beginBulkIfAllowed(documents)) return;
    provider->setActiveGroupID(state_.scope.groupID());
    auto added = std::make_shared<std::vector<std::string>>();
    runBulk(std::move(documents),
            {[provider, collectionID](const RemoteDocument& d) { provider->addToCollection(d.id, collectionID, {}); },
             [added](LibraryModel&, const RemoteDocument& d) { added->push_back(d.id); },
             [added, collectionID](LibraryModel& m) { m.addToCollectionLocally(*added, collectionID); },
             "library.org.bulk.done_add_collection"});
}

void LibraryModel::removeSelectionFromCurrentCollection(std::shared_ptr<ZozuduProvider> provider) {
    if (state_.collectionFilter.kind() != LibraryCollectionFilter::Kind::collection) return;
    const auto collectionID = state_.collectionFilter.collectionName();
    auto documents = selectedDocuments();
    if (!beginBulkIfAllowed(documents)) return;
    provider->setActiveGroupID(state_.scope.groupID());
    runBulk(std::move(documents),
            {[provider, collectionID](const RemoteDocument& d) {
                 provider->removeFromCollection(d.id, collectionID, {});
             },
             [collectionID](LibraryModel& m, const RemoteDocument& d) {
                 if (!m.state_.documentIDsByCollection.contains(collectionID)) return;
                 auto membership = m.state_.documentIDsByCollection;
                 membership[collectionID].erase(d.id);
                 m.setDocumentIDsByCollection(std::move(membership));
             },
             {},
             "library.org.bulk.done_remove_collection"});
}

}  // namespace quillar
