#include "Quillar/reader/overlays/StickyGlyphGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillar {

using platform::Point;
using platform::Rect;

Rect StickyGlyphGeometry::pageRect(Point notePoint) {
    return Rect(notePoint.x - pageWidth / 2, notePoint.y - pageHeight / 2, pageWidth, pageHeight);
}

Rect StickyGlyphGeometry::viewRect(const Rect& converted) {
    if (converted.isNull() || converted.isInfinite()) return converted;
    const Rect r = converted.standardized();
    if (r.width() >= minimumWidth && r.height() >= minimumHeight) return r;
    const double w = std::max(minimumWidth, r.width());
    const double h = std::max(minimumHeight, r.height());
    return Rect(r.midX() - w / 2, r.midY() - h / 2, w, h);
}

bool StickyGlyphGeometry::usable(const Rect& frame) {
    if (frame.isNull() || frame.isInfinite()) return false;
    if (!std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y) || !std::isfinite(frame.size.width) ||
        !std::isfinite(frame.size.height))
        return false;
    return frame.width() > 1 && frame.height() > 1;
}

Rect StickyGlyphGeometry::touchArea(const Rect& frame) {
    const double dx = std::max((minimumTouch - frame.width()) / 2, touchReach);
    const double dy = std::max((minimumTouch - frame.height()) / 2, touchReach);
    return frame.insetBy(-dx, -dy);
}

std::optional<std::size_t> StickyGlyphGeometry::hit(const std::vector<StickyGlyphCandidate>& glyphs, Point point) {
    // Visited topmost first, so that of equally near glyphs the topmost stays.
    std::vector<std::size_t> order(glyphs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (glyphs[a].z != glyphs[b].z) return glyphs[a].z > glyphs[b].z;
        return glyphs[a].id > glyphs[b].id;
    });
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (const std::size_t i : order) {
        const StickyGlyphCandidate& glyph = glyphs[i];
        if (glyph.hidden || !touchArea(glyph.frame).contains(point)) continue;
        const double distance = std::hypot(point.x - glyph.frame.midX(), point.y - glyph.frame.midY());
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

Point StickyGlyphGeometry::heldOnPage(Point point, const Rect& page) {
    if (page.isNull() || page.isInfinite()) return point;
    return {std::clamp(point.x, page.minX(), std::max(page.minX(), page.maxX())),
            std::clamp(point.y, page.minY(), std::max(page.minY(), page.maxY()))};
}

}  // namespace quillar
