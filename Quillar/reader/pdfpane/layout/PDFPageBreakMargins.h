#pragma once
// Space kept around every page, in points at scale 1. A page's slot is the page grown by these margins; slots touch.

namespace quillar {

struct PDFPageBreakMargins {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const PDFPageBreakMargins&) const = default;
};

}  // namespace quillar
