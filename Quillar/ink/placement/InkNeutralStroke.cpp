#include "Quillar/ink/placement/InkNeutralStroke.h"

#include <algorithm>
#include <cmath>

#include "Quillar/ink/placement/RGBAHexString.h"

namespace quillar {

namespace {
// round(value × 100), halves away from zero; none beyond what a signed 64-bit integer holds.
std::optional<long long> hundredths(double value) {
    const double scaled = std::round(value * 100.0);
    if (!std::isfinite(scaled) || scaled < -9.2e18 || scaled > 9.2e18) return std::nullopt;
    return static_cast<long long>(scaled);
}
}  // namespace

std::optional<std::string> InkNeutralStroke::contentKey() const {
    auto w = hundredths(width);
    if (!w) return std::nullopt;
    std::string key = tool + "|" + color + "|" + std::to_string(*w) + "|";
    for (const auto& point : points) {
        auto x = hundredths(point.x);
        auto y = hundredths(point.y);
        if (!x || !y) return std::nullopt;
        key += std::to_string(*x) + "," + std::to_string(*y) + ";";
    }
    return key;
}

InkNeutralStroke InkNeutralStroke::of(const platform::ink::Stroke& stroke) {
    using platform::ink::InkType;
    InkNeutralStroke neutral;
    const InkType type = stroke.ink().type;
    neutral.tool = type == InkType::pencil ? "pencil" : type == InkType::marker ? "marker" : "pen";
    neutral.color = rgbaHexString(stroke.ink().color);
    const auto& points = stroke.path().points();
    neutral.width = points.empty() ? 2.0 : double(points.front().size.width);
    neutral.points.reserve(points.size());
    for (const auto& point : points) {
        const double force = point.force > 0 ? std::min(double(point.force), 1.0) : 0.0;
        neutral.points.push_back({point.location.x, point.location.y, point.timeOffset, force, double(point.azimuth),
                                  double(point.altitude)});
    }
    return neutral;
}

}  // namespace quillar
