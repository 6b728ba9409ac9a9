#include "Quillar/reader/softdark/layout/PDFPageLayoutSettings.h"

#include <cmath>
#include <vector>

#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"

namespace quillar {

PDFPageLayoutSettings PDFPageLayoutSettings::forLayout(PDFScrollDirection direction, int pagesPerScreen) {
    PDFPageLayoutSettings s;
    if (direction == PDFScrollDirection::vertical) {
        s.displayMode = PDFDisplayMode::singlePageContinuous;
        s.displayDirection = PDFDisplayDirection::vertical;
        s.pageBreakMargins = {4.75, 4, 4.75, 4};
    } else {
        const bool twoUp = direction == PDFScrollDirection::horizontal && pagesPerScreen >= 2;
        s.displayMode = twoUp ? PDFDisplayMode::twoUp : PDFDisplayMode::singlePage;
        s.displayDirection = PDFDisplayDirection::horizontal;
        s.pageBreakMargins = {0, 6, 0, 6};
    }
    return s;
}

void applyPDFPageLayout(PDFPaneViewport& viewport, PDFScrollDirection direction, int pagesPerScreen) {
    const PDFPageLayoutSettings settings = PDFPageLayoutSettings::forLayout(direction, pagesPerScreen);
    const PDFPaneLayout& old = viewport.layout();
    std::vector<Size> sizes;
    sizes.reserve(static_cast<std::size_t>(old.pageCount()));
    for (int page = 0; page < old.pageCount(); ++page) sizes.push_back(old.displaySize(page));
    // The page on show stays on show: the first of the shown spread, or the current page when scrolling.
    const int shownPage = isContinuous(old.displayMode()) ? viewport.currentPage().value_or(0)
                                                          : old.firstPageOfSpread(old.shownSpread());
    PDFPaneLayout probe(sizes, settings.displayMode, settings.displayDirection, settings.pageBreakMargins);
    const int spread = isContinuous(settings.displayMode) ? 0 : probe.spreadIndex(shownPage);
    viewport.setMaxScaleFactor(settings.maxScaleFactor);
    viewport.setLayout(probe.showingSpread(spread));
    viewport.setAutoScales(settings.autoScales);
}

void clampMinimumScale(PDFPaneViewport& viewport) {
    constexpr double tolerance = 0.001;
    const double fit = viewport.scaleFactorForSizeToFit();
    if (!(fit > 0)) return;
    if (std::fabs(viewport.minScaleFactor() - fit) > tolerance) {
        const bool autoScaled = viewport.autoScales();
        const double before = viewport.scaleFactor();
        viewport.setMinScaleFactor(fit);
        if (autoScaled && std::fabs(before - fit) <= tolerance && !viewport.autoScales()) viewport.setAutoScales(true);
    }
    if (viewport.scaleFactor() < fit - tolerance) viewport.setScaleFactor(fit);
}

}  // namespace quillar
