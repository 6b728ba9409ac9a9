#include "Platform/ink/StrokePath.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Platform/ink/DrawingLimits.h"

namespace quillar::platform::ink {

namespace {

bool isAcceptedPoint(const StrokePoint& p) {
    return DrawingLimits::isBounded(p.location.x) && DrawingLimits::isBounded(p.location.y) &&
           DrawingLimits::isFinite(p.timeOffset) && DrawingLimits::isBounded(p.size.width) &&
           DrawingLimits::isBounded(p.size.height) && DrawingLimits::isFinite(p.opacity) &&
           DrawingLimits::isFinite(p.force) && DrawingLimits::isFinite(p.azimuth) &&
           DrawingLimits::isFinite(p.altitude) && DrawingLimits::isFinite(p.secondaryScale) &&
           DrawingLimits::isFinite(p.threshold) && DrawingLimits::isFinite(p.lateralJitter);
}

}  // namespace

StrokePath::StrokePath(std::vector<StrokePoint> points, double creationDate) : creationDate_(creationDate) {
    if (points.size() > DrawingLimits::pointsPerStroke)
        throw std::invalid_argument("stroke of " + std::to_string(points.size()) + " points");
    if (!DrawingLimits::isFinite(creationDate)) throw std::invalid_argument("stroke path date is not finite");
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!isAcceptedPoint(points[i]))
            throw std::invalid_argument("stroke point " + std::to_string(i) + " is not finite or out of range");
    }
    if (!points.empty()) points_ = std::make_shared<const std::vector<StrokePoint>>(std::move(points));
}

std::span<const StrokePoint> StrokePath::points() const {
    if (!points_) return {};
    return *points_;
}

bool StrokePath::operator==(const StrokePath& other) const {
    if (creationDate_ != other.creationDate_) return false;
    if (points_ == other.points_) return true;
    auto a = points(), b = other.points();
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace quillar::platform::ink
