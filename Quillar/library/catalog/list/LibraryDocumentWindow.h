#pragma once
// How long a leading slice of the visible document list the library screen shows, and for which view
// configuration. It grows a page at a time as the user scrolls; any change of configuration starts again with one
// page.
#include <optional>
#include <set>
#include <string>

#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/catalog/list/LibrarySortOrder.h"
#include "Quillar/reading/LibraryReadingStatus.h"

namespace quillar {

class LibraryDocumentWindow {
public:
    static constexpr int pageSize = 200;
    // The row this many before the last shown one asks for the next page when it comes into view.
    static constexpr int triggerDistance = 50;

    struct Key {
        LibraryScope scope = LibraryScope::personal();
        LibraryCollectionFilter filter;
        LibrarySortOrder sort = LibrarySortOrder::title;
        std::set<std::string> tags;  // a set: the order of selection does not matter
        std::optional<LibraryReadingStatus> status;
        std::string query;  // compared as typed, not trimmed

        bool operator==(const Key&) const = default;
    };

    // How many documents to show for the key: the granted limit when the key is the one it was granted for (two
    // absent keys are equal), else one page.
    int limit(const std::optional<Key>& key) const;
    // A request from a full slice of `shownCount` rows for the key: one page more. A request from a slice that was
    // not full, or from an earlier key or limit, changes nothing; so does one that would pass the largest int.
    void grow(const std::optional<Key>& key, int shownCount);
    void reset() { *this = LibraryDocumentWindow(); }

    const std::optional<Key>& key() const { return key_; }

    bool operator==(const LibraryDocumentWindow&) const = default;

private:
    std::optional<Key> key_;
    int limit_ = pageSize;
};

}  // namespace quillar
