// The catalogue model when the Zozudu session ends.
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

void LibraryModel::resetForSignOut() {
    cancelCatalogRefresh();
    cancelTransfers();
    setSelectedDocumentIDs({});
    clearCatalogContents();
    setCatalogLibraryVersion(std::nullopt);
    setCatalogOwner(std::nullopt);
    // Last: cancelling the transfers reports a cancel of its own.
    setStatusMessage(L10nCatalog::localizedText("library.model.not_fetched"));
}

void LibraryModel::clearCatalogContents() {
    setDocuments({});
    setTrashedDocuments({});
    setCollections({});
    setGroups({});
    setDocumentIDsByCollection({});
    setLastSynced(std::nullopt);
}

}  // namespace quillar
