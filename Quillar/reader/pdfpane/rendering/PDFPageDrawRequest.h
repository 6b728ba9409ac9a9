#pragma once
// What the pane asks a render source for one page: the part of it on show (display space, points) at the pixel scale
// of the screen (device pixels per point), for one install (generation) and revision of the page.
#include <cstdint>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct PDFPageDrawRequest {
    std::uint64_t generation = 0;
    int pageIndex = 0;
    std::uint64_t pageRevision = 0;
    Size displaySize;
    Rect visibleRect;
    double deviceScale = 1;
};

}  // namespace quillar
