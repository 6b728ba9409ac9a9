#pragma once
// One step of drawing input as the canvas logic takes it: where the pointer is on the page (page points, top left,
// y down), when (seconds on any steady clock), and how hard and how tilted a stylus is. Mouse and finger input
// carries full force and an upright pen.
#include "Platform/geometry/Rect.h"

namespace quillar {

struct InkInputSample {
    Point location;
    double time = 0;
    float force = 1;            // 0…1 from a stylus
    float azimuth = 0;          // radians
    float altitude = 1.5707964f;  // radians; upright
};

}  // namespace quillar
