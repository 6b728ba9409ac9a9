#pragma once
// A grid of printed ink over part of a page: one byte per cell, row 0 at the top of `box`, 1 for ink, 0 for blank and
// other values for marks that are not ink. The caller renders and fills it; everything here only reads it.
#include "Platform/geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillar {

struct PageInkMap {
    std::int64_t width = 0;   // columns
    std::int64_t height = 0;  // rows
    double scale = 0;         // cells per point
    Rect box;                 // the page area the grid covers
    // Rows firstRow… one after another; the rows above and below them are blank. A map drawn from a few bands of a
    // page holds only the rows from the first band to the last.
    std::int64_t firstRow = 0;
    std::vector<std::uint8_t> ink;

    // Widest map that may leave rows out.
    static constexpr std::int64_t maximumSparseWidth = 32768;

    // An inclusive range of cells.
    struct Cells {
        std::int64_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        bool operator==(const Cells&) const = default;
    };

    // Sizes not negative, whole rows of bytes within the height (all of them on a map wider than
    // maximumSparseWidth), a finite positive scale and a finite box.
    bool isUsable() const;
    // The cells a rectangle covers; none when it covers none, or when the map or rectangle is unusable.
    std::optional<Cells> cells(const Rect& rect) const;

    // Row r, 0 ≤ r < height, of a usable map.
    const std::uint8_t* row(std::int64_t r) const {
        const std::int64_t stored = r - firstRow;
        if (stored < 0 || stored * width >= static_cast<std::int64_t>(ink.size())) return blankRow();
        return ink.data() + stored * width;
    }
    // Ink cells (value 1) of row r in columns c0…c1, clipped to the map.
    std::int64_t inkCount(std::int64_t r, std::int64_t c0, std::int64_t c1) const;
    // The row holding y, clamped to the map.
    std::int64_t rowAt(double y) const;
    // Rows t…b and columns l…r back to points.
    double rowsMinY(std::int64_t b) const { return box.minY() + static_cast<double>(height - b - 1) / scale; }
    double columnMinX(std::int64_t l) const { return box.minX() + static_cast<double>(l) / scale; }
    Rect rectOf(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const;

    bool operator==(const PageInkMap&) const = default;

private:
    static const std::uint8_t* blankRow();
};

}  // namespace quillar
