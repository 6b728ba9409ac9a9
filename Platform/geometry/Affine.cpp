#include "Platform/geometry/Affine.h"

#include <algorithm>
#include <cmath>

namespace quillar::platform {

Affine Affine::translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
Affine Affine::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
Affine Affine::rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

bool Affine::isIdentity() const { return *this == identity(); }

Affine Affine::concatenating(const Affine& o) const {
    return {a * o.a + b * o.c,         a * o.b + b * o.d,         c * o.a + d * o.c,
            c * o.b + d * o.d,         tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

Affine Affine::translatedBy(double x, double y) const { return translation(x, y).concatenating(*this); }
Affine Affine::scaledBy(double sx, double sy) const { return scale(sx, sy).concatenating(*this); }
Affine Affine::rotatedBy(double r) const { return rotation(r).concatenating(*this); }

Affine Affine::inverted() const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) return *this;
    return {d / det,  -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Point Affine::apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
Size Affine::apply(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

Rect Affine::apply(const Rect& r) const {
    if (r.isNull() || r.isInfinite()) return r;
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                  apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace quillar::platform
