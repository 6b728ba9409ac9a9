#include "Quillar/structure/figures/PageInkMap.h"

#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillar {

namespace {

// Scaled coordinates far beyond any grid are clamped, so that the integer arithmetic cannot overflow.
std::optional<std::int64_t> cellIndex(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return clampedInteger(value);
}

bool isFinite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

}  // namespace

bool PageInkMap::isUsable() const {
    if (width < 0 || height < 0 || firstRow < 0) return false;
    if (!std::isfinite(scale) || !(scale > 0) || !isFinite(box)) return false;
    std::int64_t cells = 0;
    if (__builtin_mul_overflow(width, height, &cells)) return false;
    if (width == 0) return ink.empty();
    const auto rows = static_cast<std::int64_t>(ink.size()) / width;
    if (rows * width != static_cast<std::int64_t>(ink.size()) || firstRow > height - rows) return false;
    return rows == height || width <= maximumSparseWidth;
}

const std::uint8_t* PageInkMap::blankRow() {
    static const std::vector<std::uint8_t> blank(maximumSparseWidth, 0);
    return blank.data();
}

std::optional<PageInkMap::Cells> PageInkMap::cells(const Rect& rect) const {
    if (!isUsable() || rect.isNull() || !isFinite(rect)) return std::nullopt;
    auto left = cellIndex(std::floor((rect.minX() - box.minX()) * scale));
    auto right = cellIndex(std::ceil((rect.maxX() - box.minX()) * scale));
    auto top = cellIndex(std::ceil((rect.maxY() - box.minY()) * scale));
    auto bottom = cellIndex(std::floor((rect.minY() - box.minY()) * scale));
    if (!left || !right || !top || !bottom) return std::nullopt;
    Cells c{std::max<std::int64_t>(0, *left), std::max<std::int64_t>(0, height - *top),
            std::min(*right - 1, width - 1), std::min(height - 1 - *bottom, height - 1)};
    if (c.c1 < c.c0 || c.r1 < c.r0) return std::nullopt;
    return c;
}

std::int64_t PageInkMap::inkCount(std::int64_t r, std::int64_t c0, std::int64_t c1) const {
    if (r < 0 || r >= height) return 0;
    c0 = std::max<std::int64_t>(c0, 0);
    c1 = std::min(c1, width - 1);
    if (c1 < c0) return 0;
    std::int64_t count = 0;
    const auto* p = row(r) + c0;
    const auto* end = row(r) + c1 + 1;
    while (p < end) {
        const void* hit = std::memchr(p, 1, static_cast<std::size_t>(end - p));
        if (!hit) break;
        ++count;
        p = static_cast<const std::uint8_t*>(hit) + 1;
    }
    return count;
}

std::int64_t PageInkMap::rowAt(double y) const {
    auto cell = cellIndex(std::floor((y - box.minY()) * scale)).value_or(0);
    return std::clamp<std::int64_t>(height - 1 - cell, 0, std::max<std::int64_t>(0, height - 1));
}

Rect PageInkMap::rectOf(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const {
    return Rect(columnMinX(l), rowsMinY(b), static_cast<double>(r - l + 1) / scale, static_cast<double>(b - t + 1) / scale);
}

}  // namespace quillar
