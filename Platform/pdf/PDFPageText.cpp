#include "Platform/pdf/PDFPageText.h"

#include <algorithm>

namespace quillar::platform {

static bool isLineBreak(char16_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::vector<PDFTextRange> PDFPageText::lines() const {
    std::vector<PDFTextRange> result;
    std::size_t start = 0, i = 0, n = characters.size();
    while (i < n) {
        if (!isLineBreak(characters[i])) {
            ++i;
            continue;
        }
        result.push_back({start, i - start});
        if (characters[i] == u'\r' && i + 1 < n && characters[i + 1] == u'\n') ++i;
        start = ++i;
    }
    if (start < n) result.push_back({start, n - start});
    return result;
}

Rect PDFPageText::selectionBounds(std::size_t first, std::size_t last) const {
    Rect bounds = Rect::null();
    if (characterBounds.empty() || first > last) return bounds;
    last = std::min(last, characterBounds.size() - 1);
    for (std::size_t i = first; i <= last && i < characterBounds.size(); ++i) {
        if (!characterBounds[i].isNull()) bounds = bounds.united(characterBounds[i]);
    }
    return bounds;
}

}  // namespace quillar::platform
