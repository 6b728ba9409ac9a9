#pragma once
// What a page layout sets on the pane: display mode and direction, page-break margins, the largest scale and
// autoScales. Vertical: one page after another, continuously, with margins 4.75 above and below and 4 at the sides;
// paged and horizontal: one spread at a time along the horizontal, two-up only horizontal with two or more pages per
// screen, margins 6 at the sides. Always at most 16 times and scaled to fit.
#include "Quillar/foundation/preferences/PDFScrollDirection.h"
#include "Quillar/reader/pdfpane/layout/PDFDisplayDirection.h"
#include "Quillar/reader/pdfpane/layout/PDFDisplayMode.h"
#include "Quillar/reader/pdfpane/layout/PDFPageBreakMargins.h"

namespace quillar {

class PDFPaneViewport;

struct PDFPageLayoutSettings {
    PDFDisplayMode displayMode = PDFDisplayMode::singlePageContinuous;
    PDFDisplayDirection displayDirection = PDFDisplayDirection::vertical;
    PDFPageBreakMargins pageBreakMargins;
    double maxScaleFactor = 16;
    bool autoScales = true;

    static PDFPageLayoutSettings forLayout(PDFScrollDirection direction, int pagesPerScreen);
    bool operator==(const PDFPageLayoutSettings&) const = default;
};

// Lays the viewport's pages out so (the spread on show kept where it can be) and sets its scale limit and autoScales.
void applyPDFPageLayout(PDFPaneViewport& viewport, PDFScrollDirection direction, int pagesPerScreen);
// Keeps the pages from being made smaller than the fit: the smallest scale becomes the fit (autoScales stays on when
// it was on at the fit), and a scale below it rises to it. Nothing without a usable fit.
void clampMinimumScale(PDFPaneViewport& viewport);

}  // namespace quillar
