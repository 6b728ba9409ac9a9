#include "Quillar/library/catalog/persistence/CatalogPersistInputs.h"

namespace quillar {

LibraryCatalogSnapshot CatalogPersistInputs::snapshot() const {
    LibraryCatalogSnapshot snapshot;
    snapshot.scopeKey = scopeKey;
    snapshot.syncedAt = syncedAt;
    snapshot.documents = documents;
    snapshot.collections = collections;
    snapshot.groups = groups;
    for (const auto& [collection, ids] : documentIDsByCollection)
        snapshot.documentIDsByCollection.emplace(collection, std::vector<std::string>(ids.begin(), ids.end()));
    snapshot.libraryVersion = libraryVersion;
    return snapshot;
}

}  // namespace quillar
