#include "Quillar/reader/pdfpane/rendering/PDFTileGrid.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Bitmap.h"

namespace quillar {

namespace {

// A side in pixels: rounded up, with a small tolerance so that 612 × 2.5 stays 1530 whatever the last bit says.
int pixelSide(double points, double scale) {
    const double pixels = std::ceil(points * scale - 1e-6);
    if (!std::isfinite(pixels) || pixels <= 0) return 0;
    return pixels > 1e9 ? 1'000'000'000 : static_cast<int>(pixels);
}

}  // namespace

PDFTileGrid::PDFTileGrid(Size displaySize, double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    scale_ = scale;
    pixelWidth_ = pixelSide(displaySize.width, scale);
    pixelHeight_ = pixelSide(displaySize.height, scale);
}

int PDFTileGrid::columns() const { return (pixelWidth_ + tileSide - 1) / tileSide; }

int PDFTileGrid::rows() const { return (pixelHeight_ + tileSide - 1) / tileSide; }

Rect PDFTileGrid::tileRect(Tile tile) const {
    if (tile.column < 0 || tile.row < 0 || tile.column >= columns() || tile.row >= rows()) return Rect::null();
    const double x0 = double(tile.column) * tileSide, y0 = double(tile.row) * tileSide;
    const double x1 = std::min(x0 + tileSide, double(pixelWidth_)), y1 = std::min(y0 + tileSide, double(pixelHeight_));
    return Rect(x0 / scale_, y0 / scale_, (x1 - x0) / scale_, (y1 - y0) / scale_);
}

Rect PDFTileGrid::drawRect(Tile tile) const {
    const Rect rect = tileRect(tile);
    if (rect.isNull()) return rect;
    constexpr double hair = 1e-4;  // pixels
    return Rect(rect.minX(), rect.minY(), rect.width() - hair / scale_, rect.height() - hair / scale_);
}

std::vector<PDFTileGrid::Tile> PDFTileGrid::tilesIn(const Rect& displayRect) const {
    std::vector<Tile> tiles;
    if (scale_ <= 0 || displayRect.isNull() || columns() == 0 || rows() == 0) return tiles;
    const Rect area = displayRect.standardized();
    const auto first = [&](double points, int count) {
        return std::clamp(static_cast<int>(std::floor(points * scale_ / tileSide)), 0, count - 1);
    };
    // A rectangle that ends exactly on a tile's edge does not reach into that tile.
    const auto last = [&](double points, int count) {
        return std::clamp(static_cast<int>(std::ceil(points * scale_ / tileSide)) - 1, 0, count - 1);
    };
    if (area.maxX() <= 0 || area.maxY() <= 0 || area.minX() * scale_ >= pixelWidth_ ||
        area.minY() * scale_ >= pixelHeight_ || area.width() <= 0 || area.height() <= 0)
        return tiles;
    const int c0 = first(area.minX(), columns()), c1 = last(area.maxX(), columns());
    const int r0 = first(area.minY(), rows()), r1 = last(area.maxY(), rows());
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) tiles.push_back({c, r});
    const double cx = area.midX(), cy = area.midY();
    const auto distance = [&](const Tile& t) {
        const Rect rect = tileRect(t);
        return std::hypot(rect.midX() - cx, rect.midY() - cy);
    };
    std::stable_sort(tiles.begin(), tiles.end(), [&](const Tile& a, const Tile& b) { return distance(a) < distance(b); });
    return tiles;
}

}  // namespace quillar
