#pragma once
// One point of a stroke in the layout-neutral form: position in the stroke's own space (PDF page space growing
// upwards for page strokes, the bucket's space growing downwards for bucket strokes), seconds since the stroke
// began, force 0…1, and the pen angles in radians when the device knew them.
#include <cstddef>
#include <optional>

namespace quillar {

struct InkNeutralPoint {
    double x = 0;
    double y = 0;
    double t = 0;
    double p = 0;
    std::optional<double> az;
    std::optional<double> al;
};

bool operator==(const InkNeutralPoint& a, const InkNeutralPoint& b);

}  // namespace quillar
