#pragma once
// The speed of a moving point from its recent samples, in points per second. Samples whose time does not move
// forward are left out (two samples at one instant would give an infinite speed), and speeds are clamped.
#include <deque>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class PDFVelocityTracker {
public:
    void add(Point position, TimePoint time);
    void clear() { samples_.clear(); }
    // Over the samples within the window before `now`; zero with fewer than two there, so a point that rested before
    // `now` has no speed.
    Point velocity(TimePoint now) const;
    // As of the latest sample.
    Point velocity() const;

private:
    struct Sample {
        Point position;
        TimePoint time;
    };
    std::deque<Sample> samples_;
};

}  // namespace quillar
