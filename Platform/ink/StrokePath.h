#pragma once
// The control points of a stroke and the time it was begun. The points are shared immutable storage: copying a
// path never copies them.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "Platform/ink/StrokePoint.h"

namespace quillar::platform::ink {

class StrokePath {
public:
    StrokePath() = default;
    // Throws std::invalid_argument for more than DrawingLimits::pointsPerStroke points, a location or size that is
    // not finite or beyond ±DrawingLimits::magnitude, any other attribute or the date that is not finite.
    explicit StrokePath(std::vector<StrokePoint> points, double creationDate = 0);

    std::span<const StrokePoint> points() const;
    std::size_t size() const { return points_ ? points_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Seconds since 1970.
    double creationDate() const { return creationDate_; }

    bool operator==(const StrokePath& other) const;

private:
    std::shared_ptr<const std::vector<StrokePoint>> points_;
    double creationDate_ = 0;
};

}  // namespace quillar::platform::ink
