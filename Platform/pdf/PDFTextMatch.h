#pragma once
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFTextRange.h"

#include <cstddef>
#include <vector>

namespace quillar::platform {

// One place where a searched text was found: its page, its UTF-16 range in that page's text, and one rectangle per
// line it covers (the bounds of its units on that line, page space, in line order).
struct PDFTextMatch {
    std::size_t pageIndex = 0;
    PDFTextRange range;
    std::vector<Rect> lineRects;
    bool operator==(const PDFTextMatch&) const = default;
};

}  // namespace quillar::platform
