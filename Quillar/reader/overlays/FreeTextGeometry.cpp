#include "Quillar/reader/overlays/FreeTextGeometry.h"

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/interface/RotatedBounds.h"

namespace quillar {

using platform::Point;
using platform::Rect;

double FreeTextGeometry::normalizedRotation(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0) angle += 360;
    return angle >= 360 ? 0 : angle;
}

std::optional<FreeTextLabelPlacement> FreeTextGeometry::place(Point topLeft, Point bottomRight, Point center,
                                                              double viewFontSize, double rotation) {
    const double w = std::abs(bottomRight.x - topLeft.x);
    const double h = std::abs(bottomRight.y - topLeft.y);
    if (!(w > 1) || !(h > 1) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(center.x) ||
        !std::isfinite(center.y))
        return std::nullopt;
    FreeTextLabelPlacement placement;
    placement.width = w;
    placement.height = h;
    placement.center = center;
    placement.fontSize = std::max(1.0, std::isfinite(viewFontSize) ? viewFontSize : 1.0);
    placement.rotation = normalizedRotation(rotation);
    return placement;
}

std::optional<std::size_t> FreeTextGeometry::hit(const std::vector<FreeTextHitBox>& boxes, Point pagePoint) {
    std::optional<std::size_t> best;
    double bestArea = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Rect r = boxes[i].rect.standardized();
        const Affine transform = rotatedBoundsTransform(r, boxes[i].rotation);
        const Point q = std::abs(transform.determinant()) > 1e-9 ? transform.inverted().apply(pagePoint) : pagePoint;
        if (!r.insetBy(-hitSlop, -hitSlop).contains(q)) continue;
        const double area = std::max(0.0, r.width() * r.height());
        if (!best || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

Rect FreeTextGeometry::heldInside(const Rect& rect, const Rect& page) {
    const double x = std::min(std::max(rect.minX(), page.minX()), std::max(page.minX(), page.maxX() - rect.width()));
    const double y = std::min(std::max(rect.minY(), page.minY()), std::max(page.minY(), page.maxY() - rect.height()));
    return Rect(x, y, rect.width(), rect.height());
}

Rect FreeTextGeometry::heldOnPage(const Rect& box, double rotation, const Rect& page) {
    const Rect bounds = rotatedBounds(box, rotation);
    const Rect held = heldInside(bounds, page);
    return box.offsetBy(held.minX() - bounds.minX(), held.minY() - bounds.minY());
}

}  // namespace quillar
