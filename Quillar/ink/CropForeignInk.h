#pragma once
// Which connected pieces of printed ink inside a crop window belong to the cropped text and which to its neighbours
// (the lines above and below, a neighbouring column), and the keep-out rectangles that blank the neighbours' ink
// when the crop is drawn. Pure computation on an ink map; the work is bounded by the window grown by one font size.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/figures/PageInkMap.h"

namespace quillar::CropForeignInk {

struct Piece {
    enum class Owner { own, foreign };
    Rect bounds;                  // page rectangle of the piece's pixels inside the window
    std::int64_t pixels = 0;      // inside and outside the window
    std::int64_t pixelsInRegion = 0;
    bool touchesCore = false;
    bool whollyInRegion = false;  // no pixel outside the window or on the edge of the analysed area
    bool beside = false;          // wholly in the window, two thirds or more of it beside the own columns
    Owner owner = Owner::own;
    bool operator==(const Piece&) const = default;
};

std::string_view rawValue(Piece::Owner owner);

struct Split {
    std::vector<Rect> keepOut;  // page points, clipped to the window, top to bottom then left to right
    std::vector<Piece> pieces;  // in the order found
};

// `trim` pixels come off each end of the core band (0 for a whole block, 1 for a line crop); `radius` is the
// connectivity radius in pixels (at least 1); `window` is the crop window and `core` the content's own rectangle,
// both in page points; the own columns run from columnMinX to columnMaxX; every tolerance scales with `size`, the
// content's font size. Degenerate input (no size, an empty window or core, no own columns, a map whose bytes do not
// match its size) gives two empty lists.
Split split(const PageInkMap& map, std::int64_t trim, std::int64_t radius, const Rect& window, const Rect& core,
            double columnMinX, double columnMaxX, double size);

// The keep-out rectangles of `split`: the ink readers blank when they draw the crop.
std::vector<Rect> paperRects(const PageInkMap& map, std::int64_t trim, std::int64_t radius, const Rect& window,
                             const Rect& core, double columnMinX, double columnMaxX, double size);

}  // namespace quillar::CropForeignInk
