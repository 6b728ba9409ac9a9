// The visible list, the facets and the PDF availability facts: each passes the model's state to the catalogue
// functions that compute it.
#include "Quillar/library/catalog/models/LibraryModel.h"

namespace quillar {

LibraryModel::SharedDocuments LibraryModel::visibleDocuments() {
    return LibraryDocumentList::visibleDocuments(state_, localSources_);
}
LibraryModel::SharedDocuments LibraryModel::filteredDocuments() {
    return LibraryDocumentList::filteredDocuments(state_, localSources_);
}
LibraryModel::SharedDocuments LibraryModel::sortedCatalog() {
    return LibraryDocumentList::sortedCatalog(state_, localSources_);
}
LibraryModel::SharedDocuments LibraryModel::scopedDocuments() {
    return LibraryDocumentList::scopedDocuments(state_, localSources_);
}
std::vector<RemoteDocument> LibraryModel::documentsMatchingFilter(const LibraryCollectionFilter& filter) const {
    return LibraryDocumentList::documentsMatchingFilter(state_, filter, localSources_);
}
bool LibraryModel::matchesSearch(const RemoteDocument& document, const std::string& trimmedQuery) const {
    return LibraryDocumentList::matchesSearch(document, trimmedQuery, localSources_.currentLocale());
}
std::vector<RemoteDocument> LibraryModel::sortDocuments(std::vector<RemoteDocument> documents,
                                                        LibrarySortOrder order) const {
    return LibraryDocumentList::sortDocuments(std::move(documents), order, localSources_.currentLocale());
}
void LibraryModel::sortByTitle(std::vector<RemoteDocument>& documents) const {
    LibraryDocumentList::sortByTitle(documents, localSources_.currentLocale());
}
void LibraryModel::sortByAdded(std::vector<RemoteDocument>& documents) const {
    LibraryDocumentList::sortByAdded(documents);
}
void LibraryModel::sortCollectionsByName(std::vector<RemoteCollection>& collections) const {
    LibraryDocumentList::sortCollectionsByName(collections, localSources_.currentLocale());
}

int LibraryModel::filterCount(const LibraryCollectionFilter& filter) { return LibraryFacets::filterCount(state_, filter); }
int LibraryModel::documentCountInCollection(const std::string& collectionID) {
    return LibraryFacets::documentCountInCollection(state_, collectionID);
}
const std::set<std::string>& LibraryModel::documentIDSet() { return LibraryFacets::documentIDSet(state_); }
std::map<LibraryReadingStatus, int> LibraryModel::readingStatusCounts() {
    return LibraryFacets::readingStatusCounts(state_, localSources_);
}
std::optional<DocumentReadingState> LibraryModel::readingState(const std::string& documentID) const {
    return LibraryFacets::readingState(documentID, localSources_);
}
const std::vector<std::pair<std::string, int>>& LibraryModel::tagFrequencies() {
    return LibraryFacets::tagFrequencies(state_, localSources_);
}
std::vector<LibrarySortOrder> LibraryModel::availableSortOrders() { return LibraryFacets::availableSortOrders(state_); }
std::vector<RemoteCollection> LibraryModel::rootCollections() const {
    return LibraryFacets::rootCollections(state_, localSources_.currentLocale());
}
std::vector<RemoteCollection> LibraryModel::childCollections(const std::string& collectionID) const {
    return LibraryFacets::childCollections(state_, collectionID, localSources_.currentLocale());
}
std::vector<LibraryFacets::TreeEntry> LibraryModel::collectionTree() const {
    return LibraryFacets::collectionTree(state_, localSources_.currentLocale());
}
LibraryFacets::SubtreeMembers LibraryModel::collectionSubtreeMembers(const std::string& collectionID) const {
    return LibraryFacets::collectionSubtreeMembers(state_, collectionID);
}

PDFAvailability::PrefetchContext LibraryModel::prefetchContext() const {
    return PDFAvailability::prefetchContext(localSources_, webDAVReady_);
}
int LibraryModel::prefetchableCount() { return PDFAvailability::prefetchableCount(state_, localSources_, webDAVReady_); }
std::vector<RemoteDocument> LibraryModel::downloadableSelection() {
    const auto context = prefetchContext();
    return PDFAvailability::downloadableSelection(selectedDocuments(), context);
}
std::pair<int, bool> LibraryModel::selectionDownloadSummary() {
    const auto context = prefetchContext();
    return PDFAvailability::selectionDownloadSummary(selectedDocuments(), context);
}
WebDAVLibraryNotice::Facts LibraryModel::webDAVOnlyFacts() { return PDFAvailability::webDAVOnlyFacts(state_); }

void LibraryModel::selectAllVisible() {
    const auto visible = filteredDocuments();
    std::set<std::string> ids;
    for (const auto& document : *visible) ids.insert(document.id);
    if (!ids.empty()) setSelectedDocumentIDs(std::move(ids));
}

}  // namespace quillar
