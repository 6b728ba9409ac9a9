#pragma once
// The page layout a PDF pane shows: its direction and, across, how many pages side by side.
#include "Quillar/reader/pdfview/PDFScrollDirection.h"

namespace quillar {

struct PDFPageLayout {
    PDFScrollDirection direction = PDFScrollDirection::vertical;
    int pagesPerScreen = 2;
    bool operator==(const PDFPageLayout&) const = default;
};

}  // namespace quillar
