#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFDocumentState.h"
#include "Platform/pdf/PDFPageHandle.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace quillar::platform {

namespace {

// A text under full case folding, with the unit of the original each folded unit came from.
struct FoldedText {
    std::u16string units;
    std::vector<std::size_t> origin;
};

FoldedText folded(const std::u16string& text) {
    FoldedText result;
    result.units.reserve(text.size());
    result.origin.reserve(text.size());
    UChar buffer[8];
    for (std::size_t i = 0; i < text.size();) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            result.units.push_back(unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit);
            result.origin.push_back(i++);
            continue;
        }
        const std::size_t length =
            i + 1 < text.size() && U16_IS_LEAD(unit) && U16_IS_TRAIL(text[i + 1]) ? 2 : 1;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t written = u_strFoldCase(buffer, 8, reinterpret_cast<const UChar*>(text.data() + i),
                                              static_cast<int32_t>(length), U_FOLD_CASE_DEFAULT, &status);
        if (U_SUCCESS(status) && written > 0 && written <= 8) {
            for (int32_t k = 0; k < written; ++k) {
                result.units.push_back(static_cast<char16_t>(buffer[k]));
                result.origin.push_back(i);
            }
        } else {
            for (std::size_t k = 0; k < length; ++k) {
                result.units.push_back(text[i + k]);
                result.origin.push_back(i);
            }
        }
        i += length;
    }
    return result;
}

std::u16string utf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::u16string result(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), &length,
                         utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<std::size_t>(length));
    return result;
}

// The end of the character that starts at `unit`.
std::size_t characterEnd(const std::u16string& text, std::size_t unit) {
    return unit + 1 < text.size() && U16_IS_LEAD(text[unit]) && U16_IS_TRAIL(text[unit + 1]) ? unit + 2 : unit + 1;
}

std::vector<Rect> lineRectsOf(const PDFPageText& text, PDFTextRange range) {
    std::vector<Rect> rects;
    for (const PDFTextRange& line : text.lines()) {
        const std::size_t from = std::max(line.location, range.location), to = std::min(line.end(), range.end());
        if (from >= to) continue;
        Rect bounds = text.selectionBounds(from, to - 1);
        if (!bounds.isNull()) rects.push_back(bounds);
    }
    return rects;
}

}  // namespace

std::vector<PDFTextMatch> PDFDocument::find(std::string_view query, std::size_t limit, std::stop_token stop) const {
    std::vector<PDFTextMatch> matches;
    const std::u16string needle = folded(utf16(query)).units;
    if (needle.empty() || limit == 0) return matches;
    const std::size_t pages = pageCount();
    for (std::size_t page = 0; page < pages && matches.size() < limit; ++page) {
        if (stop.stop_requested()) break;
        const auto text = cachedPageText(state_, page);
        const FoldedText haystack = folded(text->characters);
        std::size_t lastEnd = 0;
        for (std::size_t at = haystack.units.find(needle); at != std::u16string::npos && matches.size() < limit;
             at = haystack.units.find(needle, at + needle.size())) {
            // Whole characters of the page text: a match that begins or ends inside what one character folds to
            // takes all of that character.
            const std::size_t first = haystack.origin[at];
            const std::size_t end = characterEnd(text->characters, haystack.origin[at + needle.size() - 1]);
            if (first < lastEnd) continue;
            lastEnd = end;
            const PDFTextRange range{first, end - first};
            matches.push_back({page, range, lineRectsOf(*text, range)});
        }
    }
    return matches;
}

}  // namespace quillar::platform
