#include "Quillar/reader/overlays/RectHighlightGeometry.h"

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

using platform::Point;
using platform::Rect;
using platform::Size;

bool RectHighlightGeometry::isAreaHighlight(const TextAnnotation& a) {
    if (a.tombstonedAt || a.pendingOp == AnnotationPendingOp::delete_) return false;
    if (a.kind == AnnotationKind::image) return true;
    if (a.kind != AnnotationKind::highlight || a.positions.size() != 1) return false;
    const bool quoted = a.text && !trimmingWhitespaceAndNewlines(std::string_view(*a.text)).empty();
    const double height = std::abs(a.positions[0].topLeft.y - a.positions[0].bottomRight.y);
    return !(quoted && height < textLikeHeight);
}

std::optional<std::size_t> RectHighlightGeometry::hit(const std::vector<Rect>& rects, Point point) {
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect r = rects[i].standardized();
        if (!r.contains(point)) continue;
        const double area = std::max(0.0, r.width() * r.height());
        if (!best || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

Rect RectHighlightGeometry::clamp(const Rect& rect, const Rect& box) {
    Rect r = rect.standardized();
    r.size.width = std::max(r.size.width, minimumSide);
    r.size.height = std::max(r.size.height, minimumSide);
    if (r.minX() < box.minX()) r.origin.x = box.minX();
    if (r.minY() < box.minY()) r.origin.y = box.minY();
    if (r.maxX() > box.maxX()) r.origin.x = box.maxX() - r.width();
    if (r.maxY() > box.maxY()) r.origin.y = box.maxY() - r.height();
    const Rect cut = r.intersection(box);
    return cut.isNull() || cut.isEmpty() ? r : cut;
}

Rect RectHighlightGeometry::resizedRect(RectHighlightHandle handle, const Rect& rect, double dx, double dy) {
    double x1 = rect.minX(), x2 = rect.maxX(), y1 = rect.maxY(), y2 = rect.minY();
    switch (handle) {
    case RectHighlightHandle::body:
        return rect.offsetBy(dx, dy);
    case RectHighlightHandle::topLeft:
        x1 += dx;
        y1 += dy;
        break;
    case RectHighlightHandle::topRight:
        x2 += dx;
        y1 += dy;
        break;
    case RectHighlightHandle::bottomLeft:
        x1 += dx;
        y2 += dy;
        break;
    case RectHighlightHandle::bottomRight:
        x2 += dx;
        y2 += dy;
        break;
    }
    return Rect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

Rect RectHighlightGeometry::handleFrame(RectHighlightHandle handle, Size size) {
    const double h = handleSide / 2;
    switch (handle) {
    case RectHighlightHandle::topLeft: return Rect(-h, -h, handleSide, handleSide);
    case RectHighlightHandle::topRight: return Rect(size.width - h, -h, handleSide, handleSide);
    case RectHighlightHandle::bottomLeft: return Rect(-h, size.height - h, handleSide, handleSide);
    case RectHighlightHandle::bottomRight: return Rect(size.width - h, size.height - h, handleSide, handleSide);
    case RectHighlightHandle::body: break;
    }
    return Rect(0, 0, size.width, size.height);
}

std::optional<RectHighlightHandle> RectHighlightGeometry::handleAt(Size size, Point point) {
    for (const RectHighlightHandle handle : {RectHighlightHandle::topLeft, RectHighlightHandle::topRight,
                                             RectHighlightHandle::bottomLeft, RectHighlightHandle::bottomRight})
        if (handleFrame(handle, size).insetBy(-handleReach, -handleReach).contains(point)) return handle;
    if (Rect(0, 0, size.width, size.height).insetBy(-bodyReach, -bodyReach).contains(point))
        return RectHighlightHandle::body;
    return std::nullopt;
}

Rect RectHighlightGeometry::actionBarFrame(const Rect& outline, Size view) {
    const double x = std::min(std::max(outline.midX() - barWidth / 2, barMargin), view.width - barWidth - barMargin);
    double y = outline.minY() - barHeight - barMargin;
    if (y < barMargin) y = outline.maxY() + barMargin;
    y = std::min(std::max(y, barMargin), view.height - barHeight - barMargin);
    return Rect(x, y, barWidth, barHeight);
}

bool RectHighlightGeometry::actionBarContains(const Rect& bar, Point point) {
    return bar.insetBy(-barTouchReach, -barTouchReach).contains(point);
}

}  // namespace quillar
