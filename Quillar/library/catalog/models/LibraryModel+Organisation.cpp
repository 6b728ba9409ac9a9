// Trash, restore, collection membership, new collections and the read mark.
//
// Every remote action writes to the library of the model's scope: the provider's own library follows whatever
// listing ran last (another scope's refresh, a reader sync of a group paper), so relying on it would change an
// item in the wrong library.
#include <algorithm>
#include <thread>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "Quillar/zozudu/ZozuduProvider.h"

namespace quillar {

namespace {

ZozuduItemPatch deletedPatch(std::int64_t deleted) {
    ZozuduItemPatch patch;
    patch.deleted = deleted;
    return patch;
}

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

}  // namespace

void LibraryModel::runOrganisationWrite(std::function<void()> write, std::function<void(LibraryModel&)> apply) {
    QPointer<LibraryModel> self(this);
    std::thread([self, write = std::move(write), apply = std::move(apply)] {
        std::exception_ptr failure;
        try {
            write();
        } catch (...) {
            failure = std::current_exception();
        }
        MainQueue::shared().post([self, failure, apply] {
            if (!self) return;
            if (failure)
                self->setErrorMessage(describe(failure));
            else
                apply(*self);
        });
    }).detach();
}

void LibraryModel::removeFromSelection(const std::string& documentID) {
    if (!state_.selectedDocumentIDs.contains(documentID)) return;
    auto selection = state_.selectedDocumentIDs;
    selection.erase(documentID);
    setSelectedDocumentIDs(std::move(selection));
}

void LibraryModel::moveToTrash(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider) {
    if (state_.isSyntheticFixture) return;
    const auto groupID = state_.scope.groupID();
    runOrganisationWrite(
        [provider, id = document.id, groupID] {
            provider->libraryAPI()->patchItem(provider->userID(), id, groupID, deletedPatch(1), {});
        },
        [document](LibraryModel& model) {
            model.moveToTrashLocally(document);
            auto trash = model.state_.trashedDocuments;
            model.sortByTitle(trash);
            model.setTrashedDocuments(std::move(trash));
            model.removeFromSelection(document.id);
            model.catalogDidChange();
            model.setStatusMessage(L10nCatalog::localizedText("library.org.done_trash"));
        });
}

void LibraryModel::restoreFromTrash(const RemoteDocument& document, std::shared_ptr<ZozuduProvider> provider) {
    if (state_.isSyntheticFixture) return;
    const auto groupID = state_.scope.groupID();
    runOrganisationWrite(
        [provider, id = document.id, groupID] {
            provider->libraryAPI()->patchItem(provider->userID(), id, groupID, deletedPatch(0), {});
        },
        [document](LibraryModel& model) {
            model.restoreLocally(document);
            model.setDocuments(model.sortDocuments(model.state_.documents, model.state_.sortOrder));
            model.removeFromSelection(document.id);
            model.catalogDidChange();
            model.setStatusMessage(L10nCatalog::localizedText("library.org.done_restore"));
        });
}

void LibraryModel::addToCollection(const RemoteDocument& document, const std::string& collectionID,
                                   std::shared_ptr<ZozuduProvider> provider) {
    if (state_.isSyntheticFixture) return;
    provider->setActiveGroupID(state_.scope.groupID());
    runOrganisationWrite([provider, id = document.id, collectionID] { provider->addToCollection(id, collectionID, {}); },
                         [id = document.id, collectionID](LibraryModel& model) {
                             model.addToCollectionLocally({id}, collectionID);
                             model.catalogDidChange();
                             model.setStatusMessage(L10nCatalog::localizedText("library.org.done_add_collection"));
                         });
}

void LibraryModel::removeFromCurrentCollection(const RemoteDocument& document,
                                               std::shared_ptr<ZozuduProvider> provider) {
    if (state_.isSyntheticFixture) return;
    if (state_.collectionFilter.kind() != LibraryCollectionFilter::Kind::collection) return;
    const auto collectionID = state_.collectionFilter.collectionName();
    provider->setActiveGroupID(state_.scope.groupID());
    runOrganisationWrite(
        [provider, id = document.id, collectionID] { provider->removeFromCollection(id, collectionID, {}); },
        [id = document.id, collectionID](LibraryModel& model) {
            if (auto found = model.state_.documentIDsByCollection.find(collectionID);
                found != model.state_.documentIDsByCollection.end()) {
                auto membership = model.state_.documentIDsByCollection;
                membership[collectionID].erase(id);
                model.setDocumentIDsByCollection(std::move(membership));
            }
            model.removeFromSelection(id);
            model.catalogDidChange();
            model.setStatusMessage(L10nCatalog::localizedText("library.org.done_remove_collection"));
        });
}

void LibraryModel::createCollection(const std::string& name, std::shared_ptr<ZozuduProvider> provider) {
    if (state_.isSyntheticFixture) return;
    const auto groupID = state_.scope.groupID();
    provider->setActiveGroupID(groupID);
    auto created = std::make_shared<RemoteCollection>();
    runOrganisationWrite(
        [provider, name, groupID, created] {
            *created = provider->libraryAPI()->createCollection(provider->userID(), name, std::nullopt, groupID, {});
        },
        [created](LibraryModel& model) {
            auto collections = model.state_.collections;
            collections.push_back(*created);
            model.sortCollectionsByName(collections);
            model.setCollections(std::move(collections));
            auto membership = model.state_.documentIDsByCollection;
            membership[created->id] = {};
            model.setDocumentIDsByCollection(std::move(membership));
            model.catalogDidChange();
            model.setStatusMessage(L10nCatalog::localizedText("library.org.done_create_collection"));
        });
}

void LibraryModel::toggleReadMark(const RemoteDocument& document) {
    const auto current = ReadingStateStore::state(document.id);
    const bool reset = current && current->status() == LibraryReadingStatus::read;
    const auto now = Clock::shared().now();
    if (document.id.empty()) return;
    auto states = *ReadingStateStore::loadAll();
    auto found = states.find(document.id);
    DocumentReadingState state = found != states.end() ? found->second : DocumentReadingState{};
    const bool changed = reset ? state.reset(now) : state.markRead(now);
    if (!changed) return;
    states[document.id] = std::move(state);
    ReadingStateStore::saveAll(std::move(states));
}

void LibraryModel::moveToTrashLocally(const RemoteDocument& document) {
    auto documents = state_.documents;
    std::erase_if(documents, [&](const RemoteDocument& d) { return d.id == document.id; });
    setDocuments(std::move(documents));
    auto membership = state_.documentIDsByCollection;
    for (auto& [collectionID, members] : membership) members.erase(document.id);
    setDocumentIDsByCollection(std::move(membership));
    const auto& trash = state_.trashedDocuments;
    if (std::any_of(trash.begin(), trash.end(), [&](const RemoteDocument& d) { return d.id == document.id; })) return;
    auto extended = trash;
    extended.push_back(document);
    setTrashedDocuments(std::move(extended));
}

void LibraryModel::restoreLocally(const RemoteDocument& document) {
    auto trash = state_.trashedDocuments;
    std::erase_if(trash, [&](const RemoteDocument& d) { return d.id == document.id; });
    setTrashedDocuments(std::move(trash));
    const auto& documents = state_.documents;
    if (std::any_of(documents.begin(), documents.end(), [&](const RemoteDocument& d) { return d.id == document.id; }))
        return;
    auto extended = documents;
    extended.push_back(document);
    setDocuments(std::move(extended));
}

void LibraryModel::addToCollectionLocally(const std::vector<std::string>& documentIDs,
                                          const std::string& collectionID) {
    if (documentIDs.empty()) return;
    auto membership = state_.documentIDsByCollection;
    auto& members = membership[collectionID];
    members.insert(documentIDs.begin(), documentIDs.end());
    setDocumentIDsByCollection(std::move(membership));
}

}  // namespace quillar
