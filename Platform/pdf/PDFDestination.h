#pragma once
#include "Platform/geometry/Rect.h"

#include <cstddef>
#include <optional>

namespace quillar::platform {

// Where an outline item leads: a page of the document and, when the destination sets both, the point (left, top)
// to show at the top left, in the page's raw user space (y up, rotation not applied).
struct PDFDestination {
    std::size_t pageIndex = 0;
    std::optional<Point> point;
    bool operator==(const PDFDestination&) const = default;
};

}  // namespace quillar::platform
