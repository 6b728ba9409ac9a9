#include "Quillar/reader/softdark/scanners/SoftDarkPDFRasterRegionScanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quillar {

namespace {

// The nearest integer (halves away from zero) of a length in pixels, kept within int range.
std::int64_t nearest(double value) { return static_cast<std::int64_t>(std::round(std::clamp(value, -1e9, 1e9))); }

struct Run {
    std::size_t band = 0;
    int top = 0;
    int bottom = 0;  // exclusive
};

struct Band {
    int first = 0;
    int end = 0;  // exclusive
};

}  // namespace

bool SoftDarkPDFRasterRegionScanner::isColoured(int red, int green, int blue) {
    const int high = std::max({red, green, blue}), low = std::min({red, green, blue});
    const int spread = high - low;
    return high >= 190 && spread >= 36 && spread * 100 >= high * 22;
}

bool SoftDarkPDFRasterRegionScanner::isDark(int red, int green, int blue) {
    return ((54 * red + 183 * green + 19 * blue) >> 9) <= 84;
}

SoftDarkPDFRasterRegionScanner::Metrics SoftDarkPDFRasterRegionScanner::metrics(double scale, int width, int height) {
    Metrics m;
    const std::int64_t cell = nearest(4 * scale);
    // A cell wider than the bitmap holds no more than the bitmap; the cap keeps a row's dark count in 16 bits.
    m.cell = static_cast<int>(std::clamp<std::int64_t>(cell > 4 ? cell : 4, 4, std::clamp(std::max(width, height), 4, 65535)));
    const std::int64_t run = nearest(3 * scale);
    m.minimumRun = static_cast<int>(run > 2 ? run : 2);
    const std::int64_t gap = nearest(8 * scale) / m.cell, band = nearest(40 * scale) / m.cell;
    m.gapLimit = gap < 2 ? 1 : static_cast<int>(gap);
    m.minimumBand = band < 2 ? 1 : static_cast<int>(band);
    m.minimumBlock = static_cast<int>(nearest(24 * scale));
    return m;
}

std::vector<Rect> SoftDarkPDFRasterRegionScanner::regions(const SoftDarkBitmapView& bitmap, const Rect& pageRect,
                                                          double scale) {
    if (!bitmap.isUsable() || !std::isfinite(scale) || scale <= 0 || pageRect.isNull()) return {};
    const int W = bitmap.width, H = bitmap.height;
    const Metrics m = metrics(scale, W, H);
    const int g = m.cell;
    const int C = (W + g - 1) / g, Rw = (H + g - 1) / g;
    if (C <= 0 || Rw <= 0) return {};

    // One pass: coloured pixels of long enough runs into the colour grid, dark pixels into the dark grid.
    std::vector<std::uint32_t> colourGrid(static_cast<std::size_t>(C) * Rw, 0);
    std::vector<std::uint16_t> darkGrid(static_cast<std::size_t>(C) * H, 0);
    for (int y = 0; y < H; ++y) {
        const std::uint8_t* row = bitmap.row(y);
        std::uint16_t* darkRow = darkGrid.data() + static_cast<std::size_t>(y) * C;
        std::uint32_t* colourRow = colourGrid.data() + static_cast<std::size_t>(y / g) * C;
        int runStart = -1;
        auto endRun = [&](int end) {
            if (end - runStart >= m.minimumRun)
                for (int x = runStart; x < end; ++x) ++colourRow[x / g];
            runStart = -1;
        };
        for (int cx = 0, x = 0; cx < C; ++cx) {
            const int cellEnd = std::min(x + g, W);
            int dark = 0;
            for (; x < cellEnd; ++x) {
                const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x);
                std::uint32_t word;
                std::memcpy(&word, p, 4);
                // White paper, most of a page: neither coloured nor dark.
                if ((word & 0x00FFFFFFu) == 0x00FFFFFFu) {
                    if (runStart >= 0) endRun(x);
                    continue;
                }
                const int r = p[SoftDarkBitmapView::red], gr = p[SoftDarkBitmapView::green],
                          b = p[SoftDarkBitmapView::blue];
                if (isColoured(r, gr, b)) {
                    if (runStart < 0) runStart = x;
                } else if (runStart >= 0) {
                    endRun(x);
                }
                dark += isDark(r, gr, b);
            }
            darkRow[cx] = static_cast<std::uint16_t>(dark);
        }
        if (runStart >= 0) endRun(W);
    }

    auto toPage = [&](double x0, double x1, double y0, double y1) {
        return Rect(pageRect.minX() + x0 / scale, pageRect.minY() + (H - y1) / scale, (x1 - x0) / scale,
                    (y1 - y0) / scale);
    };

    std::vector<Rect> result;

    if (colourDetectorEnabled) {
        // Cells of at least 20 % coloured pixels, in 4-connected components of at least 6 cells.
        std::vector<std::uint8_t> on(static_cast<std::size_t>(C) * Rw, 0);
        for (int ry = 0; ry < Rw; ++ry) {
            const std::int64_t cellHeight = std::min(g, H - ry * g);
            for (int cx = 0; cx < C; ++cx) {
                const std::int64_t area = cellHeight * std::min(g, W - cx * g);
                on[static_cast<std::size_t>(ry) * C + cx] =
                    std::int64_t(colourGrid[static_cast<std::size_t>(ry) * C + cx]) * 100 >= area * 20;
            }
        }
        std::vector<int> stack;
        std::size_t produced = 0;
        for (int start = 0; start < C * Rw && produced < rectangleLimit; ++start) {
            if (!on[start]) continue;
            on[start] = 0;
            stack.assign(1, start);
            int cells = 0, minC = C, maxC = -1, minR = Rw, maxR = -1;
            while (!stack.empty()) {
                const int cell = stack.back();
                stack.pop_back();
                const int cx = cell % C, ry = cell / C;
                ++cells;
                minC = std::min(minC, cx);
                maxC = std::max(maxC, cx);
                minR = std::min(minR, ry);
                maxR = std::max(maxR, ry);
                auto visit = [&](int next) {
                    if (on[next]) {
                        on[next] = 0;
                        stack.push_back(next);
                    }
                };
                if (cx > 0) visit(cell - 1);
                if (cx + 1 < C) visit(cell + 1);
                if (ry > 0) visit(cell - C);
                if (ry + 1 < Rw) visit(cell + C);
            }
            if (cells < 6) continue;
            // One cell more on each side, clamped to the grid.
            const double x0 = double(std::max(minC - 1, 0)) * g, x1 = double(std::min(maxC + 2, C)) * g;
            const double y0 = double(std::max(minR - 1, 0)) * g, y1 = double(std::min(maxR + 2, Rw)) * g;
            result.push_back(toPage(x0, x1, y0, y1));
            ++produced;
        }
    }

    if (darkBlockDetectorEnabled) {
        // Column bands: runs of inked cell columns, ending after gapLimit uninked ones.
        std::vector<std::uint64_t> columnSums(C, 0);
        for (int y = 0; y < H; ++y) {
            const std::uint16_t* darkRow = darkGrid.data() + static_cast<std::size_t>(y) * C;
            for (int cx = 0; cx < C; ++cx) columnSums[cx] += darkRow[cx];
        }
        const std::uint64_t inkedColumn = (std::uint64_t(g) * std::uint64_t(H) * 3) / 100;
        std::vector<Band> bands;
        int open = -1, lastInked = -1, gap = 0;
        for (int cx = 0; cx < C; ++cx) {
            if (columnSums[cx] > inkedColumn) {
                if (open < 0) open = cx;
                lastInked = cx;
                gap = 0;
                continue;
            }
            ++gap;
            if (open >= 0 && gap >= m.gapLimit) {
                if (lastInked + 1 - open >= m.minimumBand) bands.push_back({open, lastInked + 1});
                open = -1;
            }
        }
        if (open >= 0 && C - open >= m.minimumBand) bands.push_back({open, C});
        if (bands.empty()) bands.push_back({0, C});

        // Row runs: consecutive pixel rows with enough dark pixels within a band.
        std::vector<Run> runs;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const Band band = bands[b];
            const std::int64_t span = std::int64_t(g) * (band.end - band.first);
            const std::int64_t threshold = span > 399 ? span / 200 : 2;
            int top = -1;
            for (int y = 0; y < H; ++y) {
                const std::uint16_t* darkRow = darkGrid.data() + static_cast<std::size_t>(y) * C;
                std::int64_t sum = 0;
                for (int cx = band.first; cx < band.end; ++cx) sum += darkRow[cx];
                if (sum >= threshold) {
                    if (top < 0) top = y;
                } else if (top >= 0) {
                    runs.push_back({b, top, y});
                    top = -1;
                }
            }
            if (top >= 0) runs.push_back({b, top, H});
        }

        std::vector<Rect> blocks;
        if (!runs.empty()) {
            std::vector<int> heights;
            heights.reserve(runs.size());
            for (const Run& run : runs) heights.push_back(run.bottom - run.top);
            std::sort(heights.begin(), heights.end());
            // With enough lines to judge, a block must be three typical lines tall, so text never passes.
            std::int64_t minimumHeight = m.minimumBlock;
            if (runs.size() >= 8) minimumHeight = std::max<std::int64_t>(minimumHeight, 3 * std::int64_t(heights[heights.size() / 2]));
            const double pad = 2 * scale;
            for (const Run& run : runs) {
                if (blocks.size() >= rectangleLimit) break;
                if (run.bottom - run.top < minimumHeight) continue;
                const Band band = bands[run.band];
                int first = -1, last = -1;
                for (int cx = band.first; cx < band.end; ++cx) {
                    bool any = false;
                    for (int y = run.top; y < run.bottom && !any; ++y) any = darkGrid[static_cast<std::size_t>(y) * C + cx] != 0;
                    if (!any) continue;
                    if (first < 0) first = cx;
                    last = cx;
                }
                if (first < 0) continue;
                const double x0 = std::max(double(g) * first - pad, 0.0), x1 = std::min(double(g) * (last + 1) + pad, double(W));
                const double y0 = std::max(run.top - pad, 0.0), y1 = std::min(run.bottom + pad, double(H));
                blocks.push_back(toPage(x0, x1, y0, y1));
            }
            // Blocks side by side on the same rows are one picture.
            for (bool merged = true; merged;) {
                merged = false;
                for (std::size_t i = 0; i < blocks.size() && !merged; ++i) {
                    const Rect grown = blocks[i].insetBy(-8, -1);
                    for (std::size_t j = i + 1; j < blocks.size(); ++j) {
                        if (!grown.intersects(blocks[j])) continue;
                        blocks[i] = blocks[i].united(blocks[j]);
                        blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                        break;
                    }
                }
            }
        }
        result.insert(result.end(), blocks.begin(), blocks.end());
    }
    return result;
}

}  // namespace quillar
