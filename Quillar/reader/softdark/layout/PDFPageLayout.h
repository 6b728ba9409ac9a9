#pragma once
// The page layout a reader pane asks for: a scroll direction and, for the horizontal one, pages per screen. Pages are
// turned a spread at a time: a run of `step` pages starting at a multiple of it.
#include <optional>

#include "Quillar/foundation/preferences/PDFScrollDirection.h"
#include "Quillar/reader/softdark/layout/PDFPageRailGeometry.h"
#include "Quillar/reader/softdark/layout/PDFPageTurnDirection.h"

namespace quillar {

struct PDFPageTextMargin;

struct PDFPageLayout {
    PDFScrollDirection direction = PDFScrollDirection::vertical;
    int pagesPerScreen = 2;

    // pagesPerScreen when the direction is not paged and it is above 1, else 1.
    int step() const;
    // The first page of the spread that holds the page.
    int spreadStart(int pageIndex) const;
    // The first page of the neighbouring spread in the direction; none before the first page or past the last.
    std::optional<int> turnTarget(int currentPageIndex, PDFPageTurnDirection turn, int pageCount) const;
    // 2 when horizontal with two or more pages per screen, else 1.
    int visibleColumns() const;
    PDFPageRailGeometry railGeometry(const PDFPageTextMargin& margin) const;

    bool operator==(const PDFPageLayout&) const = default;
};

}  // namespace quillar
