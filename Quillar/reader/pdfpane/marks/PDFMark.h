#pragma once
// One of the app's marks on a page (a highlight, an underline bar, an area), drawn by the pane above the page's
// pictures: its name (the annotation it shows), the page, a rectangle in page space (PDF user space, y up), a fill and
// an optional border, and what kind of mark it is. A mark drawn without antialiasing snaps to whole device pixels.
#include <optional>
#include <string>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkBorder.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkKind.h"

namespace quillar {

struct PDFMark {
    std::string name;
    int pageIndex = 0;
    Rect rect;
    platform::RGBAColor fill;
    std::optional<PDFMarkBorder> border;
    bool antialiased = true;
    PDFMarkKind kind = PDFMarkKind::highlight;
    std::optional<std::string> contents;  // the text the mark carries (the annotation's quote or comment)
};

}  // namespace quillar
