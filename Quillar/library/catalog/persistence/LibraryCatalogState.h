#pragma once
// The library model's own state: the catalogue of the active account and scope, the user's choices, the counters
// views watch and the memoised derived lists. A plain value that the model owns and reads on the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/persistence/CatalogOwner.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/catalog/list/LibrarySortOrder.h"
#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/catalog/records/RemoteGroup.h"
#include "Quillar/reading/DocumentReadingState.h"
#include "Quillar/sync/webdav/WebDAVLibraryNotice.h"

namespace quillar {

class LibrarySearchKeys;

struct LibraryCatalogState {
    // ---- catalogue
    std::vector<RemoteDocument> documents;  // outside the trash
    std::vector<RemoteDocument> trashedDocuments;
    std::vector<RemoteCollection> collections;
    std::vector<RemoteGroup> groups;
    std::map<std::string, std::set<std::string>> documentIDsByCollection;
    std::optional<TimePoint> lastSynced;
    std::optional<std::int64_t> catalogLibraryVersion;
    std::optional<TimePoint> lastLibraryChangeCheck;
    bool isSyntheticFixture = false;
    std::optional<CatalogOwner> catalogOwner;
    std::uint64_t catalogGeneration = 0;

    // ---- the user's choices
    LibraryScope scope = LibraryScope::personal();
    LibraryCollectionFilter collectionFilter;
    std::set<std::string> selectedTags;
    std::set<std::string> selectedDocumentIDs;
    std::string searchQuery;
    LibrarySortOrder sortOrder = LibrarySortOrder::title;
    std::optional<LibraryReadingStatus> readingStatusFilter;

    // ---- counters that views watch; unsigned, wrapping
    std::uint64_t localCacheEpoch = 0;
    std::uint64_t readingStateEpoch = 0;

    // ---- caches computed away from the main thread after the catalogue settles
    std::vector<std::vector<RemoteDocument>> duplicateGroupsCache;
    std::unordered_map<LibraryCollectionFilter, int> smartViewCountsCache;

    // ---- memos cleared by every announced change of the model
    // Shared immutable lists: readers keep what they were handed while the memo moves on.
    std::shared_ptr<const std::vector<RemoteDocument>> scopedDocumentsMemo;
    std::shared_ptr<const std::vector<RemoteDocument>> filteredDocumentsMemo;
    std::optional<std::vector<RemoteDocument>> selectedDocumentsMemo;
    std::optional<int> prefetchableCountMemo;

    // ---- memos keyed by the document revision (and what else their value depends on)
    std::uint64_t documentsRevision = 0;
    struct SortedCatalogMemo {
        std::uint64_t revision = 0;
        LibrarySortOrder order = LibrarySortOrder::title;
        std::string locale;
        std::shared_ptr<const std::vector<RemoteDocument>> value;
    };
    struct TagFrequencyMemo {
        std::uint64_t revision = 0;
        std::string locale;
        std::vector<std::pair<std::string, int>> value;
    };
    struct ReadingStatusCountsMemo {
        std::uint64_t revision = 0;
        std::map<std::string, DocumentReadingState> states;
        std::map<LibraryReadingStatus, int> value;
    };
    struct DocumentIDSetMemo {
        std::uint64_t revision = 0;
        std::set<std::string> value;
    };
    struct HasCitationCountsMemo {
        std::uint64_t revision = 0;
        bool value = false;
    };
    struct WebDAVOnlyFactsMemo {
        std::uint64_t revision = 0;
        LibraryScope scope = LibraryScope::personal();
        WebDAVLibraryNotice::Facts value;
    };
    std::optional<SortedCatalogMemo> sortedCatalogMemo;
    std::optional<TagFrequencyMemo> tagFrequencyMemo;
    std::optional<ReadingStatusCountsMemo> readingStatusCountsMemo;
    std::optional<DocumentIDSetMemo> documentIDSetMemo;
    std::optional<HasCitationCountsMemo> hasCitationCountsMemo;
    std::optional<WebDAVOnlyFactsMemo> webDAVOnlyFactsMemo;
    // Search weights of the catalogue's fields, for the revision and locale it records.
    std::shared_ptr<const LibrarySearchKeys> searchKeysMemo;

    // After every change of the document list: a new revision (wrapping), and the keyed memos emptied except the
    // WebDAV facts, which the new revision makes stale.
    void invalidateDocumentMemos();
    // On every announced change of the model: the four memos that depend on filters, selection or local copies.
    void clearDerivedMemos();
    // "personal", or "group:" and the id of the scope shown.
    std::string scopeKey() const { return scope.scopeKey(); }
};

}  // namespace quillar
