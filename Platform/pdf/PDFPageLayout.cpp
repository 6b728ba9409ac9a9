#include "Platform/pdf/PDFPageLayout.h"

#include <cmath>
#include <optional>

namespace quillar::platform {

namespace {

bool isLineBreak(gunichar c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

constexpr gunichar kLeftToRightEmbedding = 0x202A, kRightToLeftEmbedding = 0x202B, kPopDirection = 0x202C;

bool isDirectionMark(gunichar c) { return c == kLeftToRightEmbedding || c == kRightToLeftEmbedding || c == kPopDirection; }

// Gives the characters of one right-to-left run (text[first, end), inside its marks) their layout indices: the
// run reads from its right end, so its characters take the run's rectangles from the last one down, except that a
// left-to-right piece inside it (between U+202A and U+202C) takes its block of rectangles in order.
bool placeRightToLeftRun(const std::vector<gunichar>& text, std::size_t first, std::size_t end, long top,
                         std::vector<long>& index) {
    for (std::size_t k = first; k < end;) {
        if (text[k] == kLeftToRightEmbedding) {
            std::size_t close = k + 1;
            while (close < end && !isDirectionMark(text[close])) ++close;
            if (close == end || text[close] != kPopDirection) return false;
            long size = static_cast<long>(close - k - 1);
            for (long m = 0; m < size; ++m) index[k + 1 + m] = top - size + m;
            top -= size;
            k = close + 1;
        } else if (isDirectionMark(text[k])) {
            return false;
        } else {
            index[k++] = --top;
        }
    }
    return true;
}

// poppler's text puts a right-to-left run in reading order between U+202B and U+202C, while its layout gives the
// run's rectangles in drawing order, left to right, and none for the marks. The layout index of each character of
// the text, -1 for the marks; none when the two do not line up.
std::optional<std::vector<long>> layoutIndices(const std::vector<gunichar>& text, std::size_t rectCount) {
    std::vector<long> index(text.size(), -1);
    long next = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!isDirectionMark(text[i])) {
            index[i++] = next++;
            continue;
        }
        if (text[i] != kRightToLeftEmbedding) return std::nullopt;
        std::size_t end = i + 1;
        long size = 0;
        for (int depth = 1; end < text.size(); ++end) {
            if (text[end] == kPopDirection && --depth == 0) break;
            if (text[end] == kLeftToRightEmbedding || text[end] == kRightToLeftEmbedding) ++depth;
            if (!isDirectionMark(text[end])) ++size;
        }
        if (end == text.size() || !placeRightToLeftRun(text, i + 1, end, next + size, index)) return std::nullopt;
        next += size;
        i = end + 1;
    }
    if (next != static_cast<long>(rectCount)) return std::nullopt;
    return index;
}

}  // namespace

PDFPageLayout readPageLayout(PDFDocumentState& state, PopplerPage* page, std::size_t index) {
    PDFPageLayout result;
    gchar* utf8 = poppler_page_get_text(page);
    if (!utf8) return result;
    PopplerRectangle* rects = nullptr;
    guint rectCount = 0;
    bool haveLayout = poppler_page_get_text_layout(page, &rects, &rectCount);
    // poppler lays text out in the displayed page: y down from the top of the crop box, rotation applied.
    const PDFPageGeometry geometry = pageGeometry(state, page, index);

    std::vector<gunichar> codePoints;
    for (const gchar* p = utf8; *p; p = g_utf8_next_char(p)) codePoints.push_back(g_utf8_get_char(p));
    // A layout that does not line up with the text gives no bounds.
    std::optional<std::vector<long>> layout;
    if (haveLayout) layout = layoutIndices(codePoints, rectCount);
    if (layout) result.layoutCount = rectCount;
    auto& text = result.text;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        gunichar c = codePoints[i];
        long at = layout ? (*layout)[i] : -1;
        // poppler puts a point at the end of the line for a line break; a break has no place on the page.
        Rect bounds = at >= 0 && !isLineBreak(c) ? pageRectOfTextLayout(geometry, rects[at]) : Rect::null();
        if (c > 0xFFFF) {
            c -= 0x10000;
            text.characters.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            text.characters.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            text.characterBounds.push_back(bounds);
            result.layoutPosition.push_back(at);
        } else {
            text.characters.push_back(static_cast<char16_t>(c));
        }
        text.characterBounds.push_back(bounds);
        result.layoutPosition.push_back(at);
    }
    g_free(rects);
    g_free(utf8);
    return result;
}

}  // namespace quillar::platform
