#pragma once
// One control point of a stroke path, at the precision a drawing stores: location and time offset as 64-bit
// floats, every other attribute as a 32-bit float. The members are in the order the drawing format writes them.
#include "Platform/geometry/Rect.h"

namespace quillar::platform::ink {

struct StrokePoint {
    struct Size {
        float width = 0;
        float height = 0;
        bool operator==(const Size&) const = default;
    };

    Point location;
    double timeOffset = 0;  // seconds since the path began
    Size size;
    float opacity = 1;
    float force = 1;
    float azimuth = 0;             // radians
    float altitude = 1.5707964f;   // radians; upright
    float secondaryScale = 1;
    float threshold = 0;
    float lateralJitter = 0;

    bool operator==(const StrokePoint&) const = default;
};

}  // namespace quillar::platform::ink
