// The stored catalogue, its owner, the plan of the next refresh and the scheduling of catalogue writes.
#include "Quillar/library/catalog/models/LibraryModel.h"

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

std::optional<std::string> LibraryModel::activeAccount() {
    auto id = AccountDataRoot::activeAccountID();
    if (!id || id->empty()) return std::nullopt;
    return id;
}

void LibraryModel::adoptActiveAccount() {
    const auto active = activeAccount();
    if (!state_.catalogOwner || state_.catalogOwner->accountID == active) return;
    state_.catalogOwner = CatalogOwner{std::nullopt};
    setScope(LibraryScope::personal());
    setCollectionFilter(LibraryCollectionFilter());
    clearCatalogContents();
    state_.catalogLibraryVersion.reset();
    loadOfflineCatalogIfEmpty();
}

void LibraryModel::resetForNewAccount() {
    cancelTransfers();
    // A refresh already reading this account's library (signing in starts one) goes on: cancelling it for a new
    // one would read the whole library a second time.
    const auto running = catalogRefresh;
    const bool keepsRefresh = running && running->accountID == activeAccount();
    if (!keepsRefresh) cancelCatalogRefresh();
    forgetFetchedState();
    if (!keepsRefresh) return;
    // Only while it reads the scope the reset lands on.
    if (running->groupID != state_.scope.groupID()) return cancelCatalogRefresh();
    if (!state_.catalogOwner) state_.catalogOwner = CatalogOwner{running->accountID};
}

void LibraryModel::loadOfflineCatalogIfEmpty() {
    if (!state_.documents.empty() || state_.isSyntheticFixture) return;
    auto snapshot = LibraryCatalogSnapshot::loadActive();
    if (!snapshot) return;
    applyCatalogSnapshot(*snapshot, L10nCatalog::localizedText("library.model.offline_cache"));
}

void LibraryModel::applyCatalogSnapshot(const LibraryCatalogSnapshot& snapshot, const std::string& modeText) {
    state_.catalogOwner = CatalogOwner{activeAccount()};
    setScope(LibraryScope::fromScopeKey(snapshot.scopeKey));
    setDocuments(snapshot.documents);
    setCollections(snapshot.collections);
    setGroups(snapshot.groups);
    std::map<std::string, std::set<std::string>> membership;
    for (const auto& [collection, ids] : snapshot.documentIDsByCollection)
        membership.emplace(collection, std::set<std::string>(ids.begin(), ids.end()));
    setDocumentIDsByCollection(std::move(membership));
    setLastSynced(snapshot.syncedAt);
    state_.catalogLibraryVersion = snapshot.libraryVersion;
    setStatusMessage(L10nCatalog::formattedText(
        "library.model.doc_count", {modeText, std::int64_t(snapshot.documents.size())}));
}

CatalogSyncPlan LibraryModel::catalogSyncPlan(bool forceFull) const {
    if (forceFull) return CatalogSyncPlan::fetch(std::nullopt);
    if (!state_.lastSynced || state_.documents.empty()) return CatalogSyncPlan::fetch(std::nullopt);
    auto snapshot = LibraryCatalogSnapshot::loadActive();
    if (!snapshot || snapshot->scopeKey != state_.scopeKey()) return CatalogSyncPlan::fetch(std::nullopt);
    return CatalogSyncPlan::fetch(state_.lastSynced);
}

std::shared_ptr<TaskCompletion> LibraryModel::scheduleCatalogPersist(bool awaited) {
    const auto active = activeAccount();
    if (!state_.catalogOwner) state_.catalogOwner = CatalogOwner{active};
    if (state_.catalogOwner->accountID != active) return TaskCompletion::succeeded();
    CatalogPersistInputs inputs;
    try {
        inputs.file = LibraryCatalogSnapshot::fileURL(active);
    } catch (const std::exception& error) {
        // An account id that cannot name a folder has no catalogue file.
        DiagnosticsLog::appendFailure("catalog", "write skipped", error.what());
        return TaskCompletion::succeeded();
    }
    inputs.scopeKey = state_.scopeKey();
    inputs.syncedAt = state_.lastSynced.value_or(Clock::shared().now());
    inputs.documents = state_.documents;
    inputs.collections = state_.collections;
    inputs.groups = state_.groups;
    inputs.documentIDsByCollection = state_.documentIDsByCollection;
    inputs.libraryVersion = state_.catalogLibraryVersion;
    return catalogPersistence_->schedule(std::move(inputs), awaited, active);
}

LibraryDocumentWindow::Key LibraryModel::documentWindowKey() const {
    return {state_.scope, state_.collectionFilter, state_.sortOrder, state_.selectedTags, state_.readingStatusFilter,
            state_.searchQuery};
}

}  // namespace quillar
