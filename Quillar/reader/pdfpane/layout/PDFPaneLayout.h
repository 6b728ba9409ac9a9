#pragma once
// Where the pages of a pane sit, in document space: points at scale 1, origin top left, y down. Built from the pages'
// display sizes (rotation already applied), a display mode and direction and the page-break margins; book display is
// always off, so spreads are pages 2k and 2k + 1.
//
// A page's slot is the page plus its margins. Continuous modes stack the spreads along the direction, each centred
// across it (and each slot centred across its spread); the other modes lay out the shown spread only, and pages
// outside it have no frame.
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/pdfpane/layout/PDFDisplayDirection.h"
#include "Quillar/reader/pdfpane/layout/PDFDisplayMode.h"
#include "Quillar/reader/pdfpane/layout/PDFPageBreakMargins.h"

namespace quillar {

class PDFPaneLayout {
public:
    PDFPaneLayout() = default;  // no pages
    PDFPaneLayout(std::vector<Size> displaySizes, PDFDisplayMode mode, PDFDisplayDirection direction,
                  PDFPageBreakMargins margins, int shownSpread = 0);

    int pageCount() const { return static_cast<int>(sizes_.size()); }
    PDFDisplayMode displayMode() const { return mode_; }
    PDFDisplayDirection displayDirection() const { return direction_; }
    const PDFPageBreakMargins& pageBreakMargins() const { return margins_; }
    // The size a page is laid out with: unusable sizes are replaced, long sides clamped.
    Size displaySize(int page) const;

    int spreadCount() const;
    // The spread that holds a page (pages past the end belong to the last spread).
    int spreadIndex(int page) const;
    int firstPageOfSpread(int spread) const;
    // The spread on show in the non-continuous modes (clamped into the spreads); 0 in continuous ones.
    int shownSpread() const { return shownSpread_; }
    PDFPaneLayout showingSpread(int spread) const;

    // None for a page that is not laid out (outside the shown spread, or past the end).
    std::optional<Rect> pageFrame(int page) const;
    std::optional<Rect> slotFrame(int page) const;
    Size documentSize() const { return documentSize_; }

    // The page whose frame holds the point; with nearest, else the page closest to it (lower index on a tie).
    std::optional<int> pageIndex(Point at, bool nearest) const;
    // Laid-out pages that overlap the rectangle with some area, in page order.
    std::vector<int> visiblePages(const Rect& rect) const;
    // Continuous: the page under the rectangle's centre, else the nearest. Otherwise the shown spread's first page.
    std::optional<int> currentPage(const Rect& visibleRect) const;
    // Continuous vertical fits the widest spread to the width, continuous horizontal the tallest to the height,
    // non-continuous the spread into both. 0 without pages or without a usable view size.
    double scaleFactorForSizeToFit(Size viewSize) const;

    bool operator==(const PDFPaneLayout&) const = default;

private:
    struct Spread {
        int firstPage = 0;
        int endPage = 0;
        double alongMin = 0;  // extent along the direction, in document space
        double alongMax = 0;
        bool operator==(const Spread&) const = default;
    };

    void layOut();
    Size slotSize(int page) const;
    double along(Point p) const;
    // Index into spreads_ of the first laid-out spread that ends after the coordinate.
    std::size_t firstSpreadEndingAfter(double coordinate) const;
    double distanceToPage(Point p, int page) const;

    std::vector<Size> sizes_;
    PDFDisplayMode mode_ = PDFDisplayMode::singlePageContinuous;
    PDFDisplayDirection direction_ = PDFDisplayDirection::vertical;
    PDFPageBreakMargins margins_;
    int shownSpread_ = 0;
    std::vector<Spread> spreads_;       // laid-out spreads, in order along the direction
    std::vector<Rect> frames_;          // per page; null when not laid out
    Size documentSize_;
};

}  // namespace quillar
