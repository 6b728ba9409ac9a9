#pragma once
// A rectangle rotated about its own centre: the transform that does it and the bounds of the result.
#include "Platform/geometry/Affine.h"

namespace quillar {

// A rotation by `degrees` about the origin followed by the shift that keeps the rotated rectangle's bounds centred
// on the rectangle's centre; the identity for angles within 0.01 of a whole turn.
Affine rotatedBoundsTransform(const Rect& rect, double degrees);
// The bounding box of the rectangle rotated about its centre.
Rect rotatedBounds(const Rect& rect, double degrees);

}  // namespace quillar
