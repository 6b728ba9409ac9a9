// Finding pages by position. Spreads are ordered along the direction, so lookups search them by that coordinate
// instead of testing every page.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Quillar/reader/pdfpane/layout/PDFPaneLayout.h"

namespace quillar {

double PDFPaneLayout::along(Point p) const { return direction_ == PDFDisplayDirection::vertical ? p.y : p.x; }

std::size_t PDFPaneLayout::firstSpreadEndingAfter(double coordinate) const {
    const auto it = std::upper_bound(spreads_.begin(), spreads_.end(), coordinate,
                                     [](double c, const Spread& spread) { return c < spread.alongMax; });
    return static_cast<std::size_t>(it - spreads_.begin());
}

double PDFPaneLayout::distanceToPage(Point p, int page) const {
    const Rect& frame = frames_[page];
    const double dx = std::max({frame.minX() - p.x, 0.0, p.x - frame.maxX()});
    const double dy = std::max({frame.minY() - p.y, 0.0, p.y - frame.maxY()});
    return std::hypot(dx, dy);
}

std::optional<int> PDFPaneLayout::pageIndex(Point at, bool nearest) const {
    if (spreads_.empty() || !std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    const std::size_t hit = firstSpreadEndingAfter(along(at));
    if (hit < spreads_.size()) {
        for (int p = spreads_[hit].firstPage; p < spreads_[hit].endPage; ++p)
            if (frames_[p].contains(at)) return p;
    }
    if (!nearest) return std::nullopt;
    // Walk outwards from the spread at the point; a spread further along than the best distance cannot hold a
    // nearer page.
    std::optional<int> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto consider = [&](const Spread& spread) {
        for (int p = spread.firstPage; p < spread.endPage; ++p) {
            const double d = distanceToPage(at, p);
            if (d < bestDistance || (d == bestDistance && best && p < *best)) {
                bestDistance = d;
                best = p;
            }
        }
    };
    const double c = along(at);
    std::size_t up = std::min(hit, spreads_.size());
    std::size_t down = up;  // spreads [down, up) are done
    while (down > 0 || up < spreads_.size()) {
        const double belowGap = down > 0 ? std::max(c - spreads_[down - 1].alongMax, 0.0)
                                         : std::numeric_limits<double>::infinity();
        const double aboveGap = up < spreads_.size() ? std::max(spreads_[up].alongMin - c, 0.0)
                                                     : std::numeric_limits<double>::infinity();
        if (std::min(belowGap, aboveGap) > bestDistance) break;
        if (belowGap <= aboveGap) consider(spreads_[--down]);
        else consider(spreads_[up++]);
    }
    return best;
}

std::vector<int> PDFPaneLayout::visiblePages(const Rect& rect) const {
    std::vector<int> pages;
    if (rect.isNull() || spreads_.empty()) return pages;
    const Rect r = rect.standardized();
    const double alongMin = direction_ == PDFDisplayDirection::vertical ? r.minY() : r.minX();
    const double alongMax = direction_ == PDFDisplayDirection::vertical ? r.maxY() : r.maxX();
    for (std::size_t s = firstSpreadEndingAfter(alongMin); s < spreads_.size() && spreads_[s].alongMin < alongMax;
         ++s) {
        for (int p = spreads_[s].firstPage; p < spreads_[s].endPage; ++p) {
            const Rect& f = frames_[p];
            if (f.minX() < r.maxX() && r.minX() < f.maxX() && f.minY() < r.maxY() && r.minY() < f.maxY())
                pages.push_back(p);
        }
    }
    return pages;
}

std::optional<int> PDFPaneLayout::currentPage(const Rect& visibleRect) const {
    if (spreads_.empty()) return std::nullopt;
    if (!isContinuous(mode_)) return spreads_.front().firstPage;
    return pageIndex({visibleRect.midX(), visibleRect.midY()}, true);
}

}  // namespace quillar
