#pragma once
// How the documents list is laid out for the model's current state: the placeholder while a scope's catalogue is
// fetched, the status chips (not in the trash), the shown slice of the visible list (a page at a time), the row
// that asks for the next page, the loading row, and why an empty list is empty. A plain value.
#include <optional>
#include <string>

#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/reading/LibraryReadingStatus.h"

namespace quillar {

struct LibraryDocumentListPlan {
    struct Facts {
        bool isSwitchingScope = false;
        bool isLoading = false;
        bool hasDocuments = false;  // the scope's catalogue holds documents, whatever the filters show
        bool inTrash = false;
        int visibleCount = 0;
        int limit = 200;            // the window's limit for the current key
    };

    bool showsPlaceholder = false;
    bool showsStatusBar = false;
    bool showsEmptyState = false;
    int shownCount = 0;
    std::optional<int> sentinelIndex;  // the shown row whose appearance grows the window
    bool showsLoadingRow = false;
    bool showsTrashFooter = false;

    static LibraryDocumentListPlan make(const Facts& facts);

    // The catalogue key and its text argument (the trimmed query for a search) of the empty list's text.
    struct EmptyState {
        std::string key;
        std::optional<std::string> argument;
        bool operator==(const EmptyState&) const = default;
    };
    // `catalogIsEmpty`: the library holds no papers at all, whatever the filters (signed out without the sample
    // library); then no search "matches nothing".
    static EmptyState emptyState(const std::string& searchQuery, const std::optional<LibraryReadingStatus>& status,
                                 const LibraryCollectionFilter& filter, bool isSignedIn, bool isSyntheticFixture,
                                 bool catalogIsEmpty = false);
    static std::string emptyStateText(const EmptyState& state);
};

}  // namespace quillar
