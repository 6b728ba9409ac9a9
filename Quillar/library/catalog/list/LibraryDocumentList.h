#pragma once
// The document list the library shows: the catalogue of the active scope narrowed by the collection or smart view,
// the selected tags, the reading-status filter and the search text, in order; and the sorts it is made with.
// Plain functions over the model's state, which they may memoise into; main thread.
#include <memory>
#include <string>
#include <vector>

#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"
#include "Quillar/library/catalog/sync/LibraryLocalSources.h"

namespace quillar {

namespace LibraryDocumentList {

using Documents = std::vector<RemoteDocument>;
using SharedDocuments = std::shared_ptr<const Documents>;

// The list shown, computed afresh (memos of the scope and the sorted catalogue are used and filled).
SharedDocuments visibleDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources);
// The list shown through `filteredDocumentsMemo`, for readers that ask often.
SharedDocuments filteredDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources);
// All documents in the current sort order, kept per revision, order and locale.
SharedDocuments sortedCatalog(LibraryCatalogState& state, const LibraryLocalSources& sources);
// The documents of the current collection filter, in catalogue order (the recently-read view by last opening).
SharedDocuments scopedDocuments(LibraryCatalogState& state, const LibraryLocalSources& sources);
Documents documentsMatchingFilter(const LibraryCatalogState& state, const LibraryCollectionFilter& filter,
                                  const LibraryLocalSources& sources);

// Whether the title, an author, the year's digits, a tag or a keyword contains the (trimmed) query.
bool matchesSearch(const RemoteDocument& document, const std::string& query, const std::string& locale);

// Stable sorts.
Documents sortDocuments(Documents documents, LibrarySortOrder order, const std::string& locale);
void sortByTitle(Documents& documents, const std::string& locale);
void sortByAdded(Documents& documents);
void sortCollectionsByName(std::vector<RemoteCollection>& collections, const std::string& locale);

// Now minus 14 days in the current calendar and time zone; the distant past when the calendar gives no date.
TimePoint recentlyAddedCutoff(TimePoint now);
// The earliest date, for missing ones.
inline constexpr TimePoint distantPast = TimePoint::min();

}  // namespace LibraryDocumentList

}  // namespace quillar
