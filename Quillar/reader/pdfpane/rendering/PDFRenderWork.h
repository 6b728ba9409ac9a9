#pragma once
// One piece of drawing a render worker does: the part `displayRect` of a page at `scale` pixels per point, kept under
// `key` when done.
#include "Platform/geometry/Rect.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileKey.h"

namespace quillar {

struct PDFRenderWork {
    PDFTileKey key;
    Rect displayRect;
    double scale = 1;
    bool operator==(const PDFRenderWork&) const = default;
};

}  // namespace quillar
