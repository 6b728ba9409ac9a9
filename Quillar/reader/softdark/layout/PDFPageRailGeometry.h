#pragma once
// How the pages of a pane sit, for the reader pane that keeps its floating tool rail off the text: columns of pages,
// whether a page fits the height, the side margin and gap between pages (points), the paper's text margin as a
// fraction of the page width and the first page's height over width.
namespace quillar {

struct PDFPageRailGeometry {
    int columns = 1;
    bool fitsHeight = false;
    double sideMargin = 0;
    double pageGap = 0;
    double marginFraction = 0;
    double pageAspect = 0;
    bool operator==(const PDFPageRailGeometry&) const = default;
};

}  // namespace quillar
