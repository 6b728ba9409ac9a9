#pragma once
// Page rectangles written by the pane's gestures are stored to two decimals per coordinate (halves away from zero,
// so 0.125 becomes 0.13 and -0.125 becomes -0.13), with the top left as (minX, maxY) and the bottom right as
// (maxX, minY).
#include <cstdint>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

struct PageRectRounding {
    static double hundredths(double value);
    static platform::Point hundredths(platform::Point point);
    // The rectangle's stored position on the 1-based page.
    static AnnotationPosition position(const platform::Rect& rect, std::int64_t pageNumber);
};

}  // namespace quillar
