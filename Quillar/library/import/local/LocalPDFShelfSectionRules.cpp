#include "Quillar/library/import/local/LocalPDFShelfSectionRules.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::LocalPDFShelfSectionRules {

bool showsLocalPDFShelf(const Visibility& v) {
    if (v.isSyntheticFixture || v.isSelecting) return false;
    if (!v.isSignedIn) return true;
    return !v.scope.isGroup() && v.collectionFilter == LibraryCollectionFilter(LibraryCollectionFilter::Kind::all) &&
           v.selectedTags.empty() && !v.readingStatusFilter && !v.isSwitchingScope;
}

namespace {

// Full-width and half-width forms become their ordinary forms; nothing else changes.
std::u16string widthFolded(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        const auto type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        if (type == U_DT_WIDE || type == U_DT_NARROW)
            out += nfkc(text.substr(start, i - start));
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

// Decomposed, without its combining marks.
std::u16string withoutDiacritics(std::u16string_view text) {
    const std::u16string decomposed = nfd(text);
    std::u16string out;
    out.reserve(decomposed.size());
    std::size_t i = 0;
    while (i < decomposed.size()) {
        const std::size_t start = i;
        UChar32 c;
        U16_NEXT(decomposed.data(), i, decomposed.size(), c);
        if (u_charType(c) != U_NON_SPACING_MARK) out.append(decomposed, start, i - start);
    }
    return out;
}

std::vector<std::u16string> tokens(std::string_view query) {
    const std::u16string text = utf16(query);
    std::vector<std::u16string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isWhitespaceOrNewlineScalar(text[i])) continue;
        if (i > start) out.push_back(foldedForMatching(utf8(std::u16string_view(text).substr(start, i - start))));
        start = i + 1;
    }
    return out;
}

bool allFound(const std::u16string& foldedTitle, const std::vector<std::u16string>& foldedTokens) {
    for (const auto& token : foldedTokens)
        if (!token.empty() && foldedTitle.find(token) == std::u16string::npos) return false;
    return true;
}

}  // namespace

std::u16string foldedForMatching(std::string_view text) {
    return caseFolded(withoutDiacritics(widthFolded(utf16(text))));
}

bool titleMatches(std::string_view title, std::string_view query) {
    return allFound(foldedForMatching(title), tokens(query));
}

std::vector<LocalPDFShelfEntry> matchingEntries(const std::vector<LocalPDFShelfEntry>& entries, std::string_view query) {
    const auto foldedTokens = tokens(query);
    if (foldedTokens.empty()) return entries;
    std::vector<LocalPDFShelfEntry> out;
    for (const auto& entry : entries)
        if (allFound(foldedForMatching(entry.title), foldedTokens)) out.push_back(entry);
    return out;
}

bool showsSection(std::size_t matchCount, bool showsEmptyState, std::string_view query) {
    if (matchCount > 0) return true;
    return showsEmptyState && trimmingWhitespaceAndNewlines(query).empty();
}

std::size_t visibleRowCount(std::size_t matchCount, bool expanded) {
    return expanded || !showsToggle(matchCount) ? matchCount : collapsedRows;
}

bool showsToggle(std::size_t matchCount) { return matchCount > collapsedRows; }

}  // namespace quillar::LocalPDFShelfSectionRules
