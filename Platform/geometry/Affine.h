#pragma once
// A 2-D affine transform in the row-vector convention of PDF matrices:
// [x' y' 1] = [x y 1] * | a  b  0 |
//                       | c  d  0 |
//                       | tx ty 1 |
#include "Platform/geometry/Rect.h"

namespace quillar::platform {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    static Affine translation(double tx, double ty);
    static Affine scale(double sx, double sy);
    static Affine rotation(double radians);

    bool isIdentity() const;
    // this followed by other (a point is first mapped by this, then by other).
    Affine concatenating(const Affine& other) const;
    Affine translatedBy(double tx, double ty) const;  // translation first, then this
    Affine scaledBy(double sx, double sy) const;      // scale first, then this
    Affine rotatedBy(double radians) const;           // rotation first, then this
    // The inverse, or the transform unchanged when it cannot be inverted.
    Affine inverted() const;
    double determinant() const { return a * d - b * c; }

    Point apply(const Point& p) const;
    Size apply(const Size& s) const;  // no translation
    // Bounding box of the transformed rectangle; null stays null, infinite stays infinite.
    Rect apply(const Rect& r) const;

    bool operator==(const Affine&) const = default;
};

}  // namespace quillar::platform

namespace quillar {
using platform::Affine;
}
