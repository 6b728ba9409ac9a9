#include "Quillar/reader/softdark/layout/PDFPageLayout.h"

#include <algorithm>

#include "Quillar/reader/softdark/layout/PDFPageTextMargin.h"

namespace quillar {

int PDFPageLayout::step() const {
    return direction != PDFScrollDirection::paged && pagesPerScreen > 1 ? pagesPerScreen : 1;
}

int PDFPageLayout::spreadStart(int pageIndex) const {
    const int s = step();
    // Floor division, so that a negative index stays in the spread before 0.
    const int remainder = ((pageIndex % s) + s) % s;
    return pageIndex - remainder;
}

std::optional<int> PDFPageLayout::turnTarget(int currentPageIndex, PDFPageTurnDirection turn, int pageCount) const {
    const int s = step();
    const int base = spreadStart(currentPageIndex);
    const int target = turn == PDFPageTurnDirection::forward ? base + s : base - s;
    if (target < 0 || target >= pageCount) return std::nullopt;
    return target;
}

int PDFPageLayout::visibleColumns() const {
    return direction == PDFScrollDirection::horizontal && pagesPerScreen >= 2 ? 2 : 1;
}

PDFPageRailGeometry PDFPageLayout::railGeometry(const PDFPageTextMargin& margin) const {
    PDFPageRailGeometry g;
    switch (direction) {
    case PDFScrollDirection::vertical:
        g = {1, false, 4, 9.5};
        break;
    case PDFScrollDirection::paged:
        g = {1, true, 6, 0};
        break;
    case PDFScrollDirection::horizontal:
        g = {std::clamp(pagesPerScreen, 1, 2), true, 6, 0};
        break;
    }
    g.marginFraction = margin.fraction;
    g.pageAspect = margin.aspect;
    return g;
}

}  // namespace quillar
