#pragma once
// A point on a page: the page's index and the point in its display space (points, origin at the page's top left,
// y down, rotation applied).
#include "Platform/geometry/Rect.h"

namespace quillar {

struct PDFPagePoint {
    int pageIndex = 0;
    Point point;
    bool operator==(const PDFPagePoint&) const = default;
};

}  // namespace quillar
