#pragma once
// The rectangle a free-text box takes on its page, from its text and font size.
#include <string_view>

#include "Platform/geometry/Rect.h"

namespace quillar {

// The box whose top-left corner is `corner` (page space, y up): as wide as the longest line needs (its
// user-perceived characters × size × 0.62 + 12, kept within 50…360), as high as its lines need (lines × size × 1.45
// + 6, at least size × 1.5), hanging below the corner. An empty text is one empty line.
platform::Rect freeTextBox(std::string_view text, platform::Point corner, double fontSize);

}  // namespace quillar
