#pragma once
// Facts the library shows beside the document list: counts per smart view and collection, counts per reading
// status, the tag list with frequencies, the sort orders worth offering and the collection tree. Plain functions
// over the model's state, memoised per catalogue revision where the list is asked for on every redraw.
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"
#include "Quillar/library/catalog/sync/LibraryLocalSources.h"

namespace quillar {

namespace LibraryFacets {

using Counts = std::unordered_map<LibraryCollectionFilter, int>;
using States = LibraryLocalSources::States;

// One pass over the documents: the length of each fixed view before tags, status and search narrow it. Reads
// only its arguments; any thread.
Counts smartViewCounts(const std::vector<RemoteDocument>& documents, int trashedCount,
                       const std::set<std::string>& documentsInCollections, int duplicateCount,
                       const std::set<std::string>& storedFileIds, const States& states, TimePoint recentCutoff);

// The count beside a collection or a fixed view (0 until the first smart-view count arrives).
int filterCount(LibraryCatalogState& state, const LibraryCollectionFilter& filter);
// Members of the collection that are catalogue documents.
int documentCountInCollection(LibraryCatalogState& state, const std::string& collectionID);
const std::set<std::string>& documentIDSet(LibraryCatalogState& state);
// Counts per status; a status without documents has no entry.
std::map<LibraryReadingStatus, int> readingStatusCounts(LibraryCatalogState& state,
                                                        const LibraryLocalSources& sources);
std::optional<DocumentReadingState> readingState(const std::string& documentID, const LibraryLocalSources& sources);
// (tag, count), most frequent first, equal counts by tag ignoring case.
const std::vector<std::pair<std::string, int>>& tagFrequencies(LibraryCatalogState& state,
                                                               const LibraryLocalSources& sources);
std::vector<LibrarySortOrder> availableSortOrders(LibraryCatalogState& state);

std::vector<RemoteCollection> rootCollections(const LibraryCatalogState& state, const std::string& locale);
std::vector<RemoteCollection> childCollections(const LibraryCatalogState& state, const std::string& collectionID,
                                               const std::string& locale);
struct TreeEntry {
    RemoteCollection collection;
    int depth = 0;
};
// Depth first, parents before children, each id once; collections that never reach a root are left out.
std::vector<TreeEntry> collectionTree(const LibraryCatalogState& state, const std::string& locale);
struct SubtreeMembers {
    std::set<std::string> fileIDs;
    std::set<std::string> documentIDs;
};
SubtreeMembers collectionSubtreeMembers(const LibraryCatalogState& state, const std::string& collectionID);

}  // namespace LibraryFacets

}  // namespace quillar
