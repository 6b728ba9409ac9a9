#include "Quillar/foundation/RotatedBounds.h"

#include <array>
#include <cmath>
#include <numbers>

namespace quillar {

namespace {

double reducedAngle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

bool isWholeTurn(double a) { return std::abs(a) <= 0.01 || std::abs(a - 360.0) <= 0.01; }

std::array<Point, 4> corners(const Rect& r) {
    return {Point{r.minX(), r.minY()}, Point{r.maxX(), r.minY()}, Point{r.maxX(), r.maxY()}, Point{r.minX(), r.maxY()}};
}

Rect boundingBox(const std::array<Point, 4>& points) {
    double minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Affine rotatedBoundsTransform(const Rect& rect, double degrees) {
    double a = reducedAngle(degrees);
    if (isWholeTurn(a)) return Affine::identity();
    double radians = a * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    Rect r = rect.standardized();
    auto points = corners(r);
    for (auto& p : points) p = Point{c * p.x - s * p.y, s * p.x + c * p.y};
    Rect box = boundingBox(points);
    return Affine{c, s, -s, c, r.midX() - box.midX(), r.midY() - box.midY()};
}

Rect rotatedBounds(const Rect& rect, double degrees) {
    Rect r = rect.standardized();
    if (isWholeTurn(reducedAngle(degrees))) return r;
    Affine transform = rotatedBoundsTransform(rect, degrees);
    auto points = corners(r);
    for (auto& p : points) p = transform.apply(p);
    return boundingBox(points);
}

}  // namespace quillar
