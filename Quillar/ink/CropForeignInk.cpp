#include "Quillar/ink/CropForeignInk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace quillar::CropForeignInk {

namespace {

using Cells = PageInkMap::Cells;

struct Tally {
    std::int64_t pixels = 0;
    std::int64_t inRegion = 0;
    std::int64_t beyondColumns = 0;
    std::int64_t inOwnColumnsInRegion = 0;
    bool touchesCore = false;
    bool leavesRegion = false;
    bool reachesWindowEdge = false;
    std::int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // map columns and rows of the window pixels
};

bool contains(const Cells& c, std::int64_t col, std::int64_t row) {
    return col >= c.c0 && col <= c.c1 && row >= c.r0 && row <= c.r1;
}

std::int64_t roundedPixels(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int64_t>(std::round(std::clamp(value, -1e9, 1e9)));
}

std::optional<Cells> coreBand(const PageInkMap& map, const Rect& core, double columnMinX, double columnMaxX,
                              double size, std::int64_t trim) {
    double bottom = core.minY() + 0.18 * size;
    double top = core.maxY() - 0.28 * size;
    if (top - bottom < 1.0 / map.scale) {
        bottom = core.midY() - 0.5 / map.scale;
        top = core.midY() + 0.5 / map.scale;
    }
    auto band = map.cells(Rect(columnMinX, bottom, columnMaxX - columnMinX, top - bottom));
    if (band && trim > 0 && band->c1 - band->c0 > 2 * trim) {
        band->c0 += trim;
        band->c1 -= trim;
    }
    return band;
}

// The analysed area copied into a grid with an empty border of r pixels, so that neighbour offsets need no tests.
struct Grid {
    Cells area;
    std::int64_t r = 1;
    std::int64_t stride = 0;
    std::int64_t rows = 0;
    std::vector<std::uint8_t> ink;
    std::vector<std::uint32_t> labels;

    Grid(const PageInkMap& map, const Cells& analysed, std::int64_t radius) : area(analysed), r(radius) {
        stride = (area.c1 - area.c0 + 1) + 2 * r;
        rows = (area.r1 - area.r0 + 1) + 2 * r;
        ink.assign(static_cast<std::size_t>(stride * rows), 0);
        labels.assign(ink.size(), 0);
        for (std::int64_t row = area.r0; row <= area.r1; ++row)
            for (std::int64_t col = area.c0; col <= area.c1; ++col)
                ink[index(col, row)] = map.row(row)[col] != 0;
    }
    std::size_t index(std::int64_t col, std::int64_t row) const {
        return static_cast<std::size_t>((row - area.r0 + r) * stride + (col - area.c0 + r));
    }
    std::int64_t column(std::size_t at) const { return static_cast<std::int64_t>(at) % stride - r + area.c0; }
    std::int64_t row(std::size_t at) const { return static_cast<std::int64_t>(at) / stride - r + area.r0; }
    bool onEdge(std::int64_t col, std::int64_t row) const {
        return col == area.c0 || col == area.c1 || row == area.r0 || row == area.r1;
    }
};

struct Areas {
    Cells window;
    Cells band;
    std::int64_t stripLine = 0;
};

Tally fill(Grid& grid, std::size_t seed, std::uint32_t label, const Areas& areas,
           const std::vector<std::ptrdiff_t>& offsets, std::vector<std::size_t>& stack) {
    Tally t;
    t.x0 = areas.window.c1 + 1;
    t.y0 = areas.window.r1 + 1;
    stack.clear();
    // A pixel is labelled when it is pushed, so each enters the stack once and the stack never outgrows the grid.
    grid.labels[seed] = label;
    stack.push_back(seed);
    while (!stack.empty()) {
        std::size_t at = stack.back();
        stack.pop_back();
        std::int64_t col = grid.column(at), row = grid.row(at);
        ++t.pixels;
        if (contains(areas.band, col, row)) t.touchesCore = true;
        if (contains(areas.window, col, row)) {
            ++t.inRegion;
            if (col < areas.band.c0 || col > areas.band.c1) ++t.beyondColumns;
            else ++t.inOwnColumnsInRegion;
            t.x0 = std::min(t.x0, col);
            t.y0 = std::min(t.y0, row);
            t.x1 = std::max(t.x1, col);
            t.y1 = std::max(t.y1, row);
        } else {
            t.leavesRegion = true;
        }
        if (grid.onEdge(col, row)) {
            t.reachesWindowEdge = true;
            t.leavesRegion = true;
        }
        for (std::ptrdiff_t offset : offsets) {
            std::size_t next = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + offset);
            if (grid.ink[next] && grid.labels[next] == 0) {
                grid.labels[next] = label;
                stack.push_back(next);
            }
        }
    }
    return t;
}

bool inkBelowWindow(const Grid& grid, const Tally& t, const Areas& areas, std::int64_t stop) {
    std::int64_t c0 = std::max(t.x0 - 1, grid.area.c0), c1 = std::min(t.x1 + 1, grid.area.c1);
    for (std::int64_t row = areas.window.r1 + 1; row <= stop; ++row)
        for (std::int64_t col = c0; col <= c1; ++col)
            if (grid.ink[grid.index(col, row)]) return true;
    return false;
}

struct Tolerances {
    std::int64_t near = 0, small = 0, reach = 0;
};

Piece::Owner verdict(const Grid& grid, const Tally& t, const Areas& areas, const Tolerances& tol) {
    if (t.touchesCore) return Piece::Owner::own;
    if (t.leavesRegion) {
        if (!t.reachesWindowEdge && t.y1 > areas.stripLine)
            return t.pixels < 2 * t.inOwnColumnsInRegion ? Piece::Owner::own : Piece::Owner::foreign;
        return Piece::Owner::foreign;
    }
    if (3 * t.beyondColumns >= 2 * t.inRegion) return Piece::Owner::foreign;
    bool smallMarkAtBottom = t.y0 > areas.band.r1 && areas.window.r1 - t.y1 <= tol.near &&
                             t.x1 - t.x0 + 1 <= tol.small && t.y1 - t.y0 + 1 <= tol.small;
    if (smallMarkAtBottom) {
        std::int64_t stop = std::min(t.y1 + tol.reach, grid.area.r1);
        if (stop > areas.window.r1)
            return inkBelowWindow(grid, t, areas, stop) ? Piece::Owner::foreign : Piece::Owner::own;
    }
    return Piece::Owner::own;
}

struct PixelRect {
    std::int64_t left, top, right, bottom;
};

void coverPiece(const Grid& grid, const Tally& t, std::uint32_t label, const Areas& areas,
                const std::unordered_set<std::uint32_t>& masked, std::vector<PixelRect>& out) {
    const Cells& w = areas.window;
    PixelRect grown{std::max(w.c0, t.x0 - 1), std::max(w.r0, t.y0 - 1), std::min(w.c1, t.x1 + 1),
                    std::min(w.r1, t.y1 + 1)};
    bool onlyMaskedInk = true;
    for (std::int64_t row = grown.top; row <= grown.bottom && onlyMaskedInk; ++row)
        for (std::int64_t col = grown.left; col <= grown.right; ++col) {
            std::size_t at = grid.index(col, row);
            if (grid.ink[at] && !masked.contains(grid.labels[at])) {
                onlyMaskedInk = false;
                break;
            }
        }
    if (onlyMaskedInk) {
        out.push_back(grown);
        return;
    }
    for (std::int64_t row = t.y0; row <= t.y1; ++row) {
        std::int64_t col = t.x0;
        while (col <= t.x1) {
            if (grid.labels[grid.index(col, row)] != label) {
                ++col;
                continue;
            }
            std::int64_t start = col;
            while (col <= t.x1 && grid.labels[grid.index(col, row)] == label) ++col;
            out.push_back({start, row, col - 1, row});
        }
    }
}

}  // namespace

std::string_view rawValue(Piece::Owner owner) { return owner == Piece::Owner::own ? "own" : "foreign"; }

Split split(const PageInkMap& map, std::int64_t trim, std::int64_t radius, const Rect& window, const Rect& core,
            double columnMinX, double columnMaxX, double size) {
    if (!(size > 0) || !std::isfinite(size) || window.isNull() || !(window.width() > 0) || !(window.height() > 0) ||
        core.isNull() || !(core.height() > 0) || !(columnMinX < columnMaxX) || !map.isUsable())
        return {};
    auto windowBox = map.cells(window);
    auto analysed = map.cells(window.insetBy(-size, -size));
    auto band = coreBand(map, core, columnMinX, columnMaxX, size, trim);
    if (!windowBox || !analysed || !band) return {};
    auto strip = map.cells(Rect(window.minX(), window.maxY() - 0.2 * size, window.width(), 0.2 * size));
    Areas areas{*windowBox, *band, strip ? strip->r1 : windowBox->r0};
    Tolerances tol{roundedPixels(0.1 * size * map.scale), roundedPixels(0.2 * size * map.scale),
                   roundedPixels(0.25 * size * map.scale)};

    const std::int64_t r = std::max<std::int64_t>(radius, 1);
    Grid grid(map, *analysed, r);
    std::vector<std::ptrdiff_t> offsets;
    for (std::int64_t dy = -r; dy <= r; ++dy)
        for (std::int64_t dx = -r; dx <= r; ++dx)
            if (dx != 0 || dy != 0) offsets.push_back(static_cast<std::ptrdiff_t>(dy * grid.stride + dx));
    std::vector<std::size_t> stack;
    stack.reserve(grid.ink.size());

    Split result;
    std::vector<std::pair<std::uint32_t, Tally>> maskedPieces;
    std::unordered_set<std::uint32_t> masked;
    std::uint32_t nextLabel = 1;
    for (std::int64_t row = windowBox->r0; row <= windowBox->r1; ++row) {
        for (std::int64_t col = windowBox->c0; col <= windowBox->c1; ++col) {
            std::size_t at = grid.index(col, row);
            if (!grid.ink[at] || grid.labels[at] != 0 || contains(*band, col, row)) continue;
            std::uint32_t label = nextLabel++;
            Tally t = fill(grid, at, label, areas, offsets, stack);
            Piece::Owner owner = verdict(grid, t, areas, tol);
            bool beside = !t.leavesRegion && 3 * t.beyondColumns >= 2 * t.inRegion;
            result.pieces.push_back({map.rectOf(t.x0, t.y0, t.x1, t.y1), t.pixels, t.inRegion, t.touchesCore,
                                     !t.leavesRegion, beside, owner});
            if (owner == Piece::Owner::foreign) {
                maskedPieces.emplace_back(label, t);
                masked.insert(label);
            }
        }
    }
    if (maskedPieces.empty()) return result;

    std::vector<PixelRect> rects;
    for (const auto& [label, t] : maskedPieces)
        if (t.inRegion > 0) coverPiece(grid, t, label, areas, masked, rects);
    std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) {
        return std::tie(a.top, a.left, a.right, a.bottom) < std::tie(b.top, b.left, b.right, b.bottom);
    });
    for (const auto& p : rects) {
        Rect clipped = map.rectOf(p.left, p.top, p.right, p.bottom).intersection(window);
        if (!clipped.isNull() && clipped.width() > 0 && clipped.height() > 0) result.keepOut.push_back(clipped);
    }
    return result;
}

std::vector<Rect> paperRects(const PageInkMap& map, std::int64_t trim, std::int64_t radius, const Rect& window,
                             const Rect& core, double columnMinX, double columnMaxX, double size) {
    return split(map, trim, radius, window, core, columnMinX, columnMaxX, size).keepOut;
}

}  // namespace quillar::CropForeignInk
