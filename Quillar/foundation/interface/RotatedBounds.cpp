#include "Quillar/foundation/interface/RotatedBounds.h"

#include <cmath>
#include <numbers>

namespace quillar {

namespace {

double reducedAngle(double degrees) {
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

bool isWholeTurn(double a) { return std::abs(a) <= 0.01 || std::abs(a - 360.0) <= 0.01; }

}  // namespace

Affine rotatedBoundsTransform(const Rect& rect, double degrees) {
    double a = reducedAngle(degrees);
    if (isWholeTurn(a)) return Affine::identity();
    double radians = a * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    Affine rotation{c, s, -s, c, 0, 0};
    // The bounding box of the corners rotated about the origin, shifted back onto the rectangle's centre.
    Rect box = rotation.apply(rect.standardized());
    rotation.tx = rect.midX() - box.midX();
    rotation.ty = rect.midY() - box.midY();
    return rotation;
}

Rect rotatedBounds(const Rect& rect, double degrees) {
    Rect r = rect.standardized();
    if (isWholeTurn(reducedAngle(degrees))) return r;
    return rotatedBoundsTransform(rect, degrees).apply(r);
}

}  // namespace quillar
