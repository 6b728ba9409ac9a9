#pragma once
// When the library's document list carries the section of local PDFs, which shelf entries a search shows in it
// and how many rows it shows collapsed.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/library/LibraryScope.h"
#include "Quillar/library/catalog/list/LibraryCollectionFilter.h"
#include "Quillar/library/import/local/LocalPDFShelfEntry.h"
#include "Quillar/reading/LibraryReadingStatus.h"

namespace quillar::LocalPDFShelfSectionRules {

// A collapsed section shows this many rows when more entries match than that.
inline constexpr std::size_t collapsedRows = 3;

struct Visibility {
    bool isSyntheticFixture = false;
    bool isSelecting = false;
    bool isSignedIn = false;
    LibraryScope scope = LibraryScope::personal();
    LibraryCollectionFilter collectionFilter = LibraryCollectionFilter::Kind::all;
    std::set<std::string> selectedTags;
    std::optional<LibraryReadingStatus> readingStatusFilter;
    bool isSwitchingScope = false;
};

// Never over the sample library or while selecting; always while signed out; signed in only on the plain
// personal library (all documents, no tag, no reading status, not switching scope).
bool showsLocalPDFShelf(const Visibility& v);

// The text compared without case, diacritics and character width, independent of any locale.
std::u16string foldedForMatching(std::string_view text);
// Whether every white-space separated token of the query occurs in the title (folded); true for a blank query.
bool titleMatches(std::string_view title, std::string_view query);
// The entries whose titles match, in their order.
std::vector<LocalPDFShelfEntry> matchingEntries(const std::vector<LocalPDFShelfEntry>& entries, std::string_view query);

// Whether the section shows at all: with matching entries, or empty with its invitation while the query is blank.
bool showsSection(std::size_t matchCount, bool showsEmptyState, std::string_view query);
// How many of the matching entries are rows: all when expanded or fewer than four, else three.
std::size_t visibleRowCount(std::size_t matchCount, bool expanded);
// Whether the show-all / show-fewer button follows the rows (four or more matches).
bool showsToggle(std::size_t matchCount);

}  // namespace quillar::LocalPDFShelfSectionRules
