#pragma once
// The text of a page as the page layer reads it. Every stored character index in the system is a UTF-16 index
// into `characters`.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFTextRange.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quillar::platform {

struct PDFPageText {
    std::u16string characters;
    // One per UTF-16 unit: the bounds of that unit on the page in raw PDF user space (y up, the coordinates the
    // page's boxes are written in, rotation not applied). Both units of a surrogate pair get the same bounds; a
    // line break, a direction mark around a right-to-left run, and a unit the layer has no bounds for get the null
    // rectangle.
    std::vector<Rect> characterBounds;

    // The lines of the text in order, each without its line break. Breaks are U+000A to U+000D, U+0085, U+2028 and
    // U+2029, with CR LF counting as one; an empty line between two breaks is kept, and a break at the very end
    // opens no further line.
    std::vector<PDFTextRange> lines() const;
    // The union of the bounds of the units first…last (inclusive) that have bounds; the null rectangle when none
    // has (or the range holds no unit of the text).
    Rect selectionBounds(std::size_t first, std::size_t last) const;

    bool operator==(const PDFPageText&) const = default;
};

}  // namespace quillar::platform
