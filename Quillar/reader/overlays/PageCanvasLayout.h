#pragma once
// Where a page's ink canvas goes in its host, as pure geometry. The canvas draws at s canvas pixels per page point
// and is shrunk back by 1/s, so ink stays sharp on a zoomed page; with a window only that part of the page is
// backed by canvas pixels, and the content offset scrolls the drawing so that page points stay aligned.
//
// The full layout runs only when the host's size, the scale or the window changed since the last one; otherwise
// only the content size and offset are checked (the fast path).
#include <optional>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/overlays/InkRendering.h"

namespace quillar {

struct PageCanvasLayout {
    // What the last full layout was made for.
    struct Record {
        Size boundsSize;
        InkRendering rendering;
        bool operator==(const Record&) const = default;
    };

    Rect visible;        // host points: the bounds, or the window within them
    Point offset;        // canvas pixels
    Size contentSize;    // canvas pixels: the whole page
    bool fullLayout = false;
    // Only for a full layout.
    Size frameSize;             // canvas pixels: the visible part
    double zoomScale = 1;       // s
    double transformScale = 1;  // 1/s, or 1 (identity) at s = 1
    Point center;               // host points: the centre of the visible part
    // The new record (the old one on the fast path).
    std::optional<Record> record;

    // `bounds` is the host's bounds; `last` the record of the last full layout.
    static PageCanvasLayout plan(const Rect& bounds, const InkRendering& rendering,
                                 const std::optional<Record>& last);
};

}  // namespace quillar
