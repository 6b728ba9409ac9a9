#pragma once
// A page drawn at a pixel scale, cut into square tiles of tileSide pixels from its top left corner (the last column
// and row are narrower). Rectangles are in the page's display space (points, origin top left, y down).
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

class PDFTileGrid {
public:
    static constexpr int tileSide = 512;

    struct Tile {
        int column = 0;
        int row = 0;
        bool operator==(const Tile&) const = default;
    };

    // A page of no usable size or scale has no tiles.
    PDFTileGrid(Size displaySize, double scale);

    double scale() const { return scale_; }
    // The page's size in pixels (each side rounded up) and in tiles.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    int columns() const;
    int rows() const;

    // The tile's pixels as a display rectangle; null outside the grid.
    Rect tileRect(Tile tile) const;
    // The rectangle to ask the page to draw for a tile: a hair inside tileRect, so that rounding up at the
    // drawing's scale gives exactly the tile's pixels.
    Rect drawRect(Tile tile) const;
    // The tiles that overlap the rectangle with some area, nearest to its centre first.
    std::vector<Tile> tilesIn(const Rect& displayRect) const;

private:
    double scale_ = 0;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
};

}  // namespace quillar
