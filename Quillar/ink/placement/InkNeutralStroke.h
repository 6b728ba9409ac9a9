#pragma once
// A stroke in the layout-neutral ink form, as far as the page ink document needs it: the text that identifies a
// stroke's content whatever its id (the same tool, colour, width and points to a hundredth of a unit give the same
// key; time, force and angles do not count).
#include <optional>
#include <string>
#include <vector>

#include "Platform/ink/Stroke.h"

namespace quillar {

struct InkNeutralStroke {
    struct Point {
        double x = 0;
        double y = 0;
        double t = 0;   // time offset
        double p = 0;   // force, 0…1
        double az = 0;  // azimuth
        double al = 0;  // altitude
    };

    std::string tool;   // "pen", "marker" or "pencil"
    std::string color;  // rgbaHexString
    double width = 0;
    std::vector<Point> points;

    // tool "|" colour "|" round(width × 100) "|" then round(x × 100) "," round(y × 100) ";" per point, halves away
    // from zero. None when a rounded value is not finite or does not fit a 64-bit integer.
    std::optional<std::string> contentKey() const;

    // The neutral form of a stored stroke: "pencil" for pencil ink, "marker" for marker ink, "pen" for any other;
    // width the first point's size width, 2 without points; force clamped to 0…1.
    static InkNeutralStroke of(const platform::ink::Stroke& stroke);
};

}  // namespace quillar
