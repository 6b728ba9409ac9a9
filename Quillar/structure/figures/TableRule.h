#pragma once
// One ruling line of a table region, in page space (points, y upwards). A rule is horizontal when it runs further
// in x than in y; its position is the mean of its cross coordinates, and it runs from `start` to `end` along its
// length.
#include <algorithm>
#include <cmath>

namespace quillar {

struct TableRule {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    double thickness = 0;

    bool isHorizontal() const { return std::fabs(y1 - y0) < std::fabs(x1 - x0); }
    double position() const { return isHorizontal() ? (y0 + y1) / 2 : (x0 + x1) / 2; }
    double start() const { return isHorizontal() ? std::min(x0, x1) : std::min(y0, y1); }
    double end() const { return isHorizontal() ? std::max(x0, x1) : std::max(y0, y1); }
    bool isFinite() const {
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
               std::isfinite(thickness);
    }

    bool operator==(const TableRule&) const = default;
};

}  // namespace quillar
