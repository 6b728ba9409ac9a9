#pragma once
// The text of a page as the page layer reads it. Every stored character index in the system is a UTF-16 index
// into `characters`.
#include "Platform/geometry/Rect.h"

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
};

}  // namespace quillar::platform
