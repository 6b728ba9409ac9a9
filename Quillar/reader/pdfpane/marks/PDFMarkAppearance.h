#pragma once
// How a mark looks on a page when it is drawn: its fill and border.
#include <optional>

#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkBorder.h"

namespace quillar {

struct PDFMarkAppearance {
    platform::RGBAColor fill;
    std::optional<PDFMarkBorder> border;
};

}  // namespace quillar
