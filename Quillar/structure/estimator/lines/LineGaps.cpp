#include "Quillar/structure/estimator/lines/LineGaps.h"

#include <algorithm>
#include <limits>

#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

std::optional<std::pair<double, double>> inkExtent(const Line& line) {
    if (!(line.fontSize > 0) || line.units.empty()) return std::nullopt;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    double top = -infinity, bottom = infinity, lowestBaseline = infinity, highestBaseline = -infinity;
    std::int64_t sized = 0;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        ++sized;
        if (unit.hangs) {
            top = std::max(top, unit.y);
            bottom = std::min(bottom, unit.y - unit.size);
        } else {
            top = std::max(top, unit.y + 0.9 * unit.size);
            bottom = std::min(bottom, unit.y - 0.3 * unit.size);
            lowestBaseline = std::min(lowestBaseline, unit.y);
            highestBaseline = std::max(highestBaseline, unit.y);
        }
    }
    if (sized == 0 || 2 * sized < addingNonWhitespaceUTF16Count(0, line.text)) return std::nullopt;
    if (highestBaseline >= lowestBaseline && line.fontSize < highestBaseline - lowestBaseline) return std::nullopt;
    return std::pair{top, bottom};
}

namespace {

bool isTall(const Line& line) { return line.fontSize > 0 && 2 * line.fontSize < line.top() - line.bottom(); }

}  // namespace

double verticalGap(const Line& upper, const Line& lower) {
    double bottom = upper.bottom(), top = lower.top();
    if (isTall(upper))
        if (auto ink = inkExtent(upper)) bottom = ink->second;
    if (isTall(lower))
        if (auto ink = inkExtent(lower)) top = ink->first;
    return bottom - top;
}

}  // namespace quillar::DocumentStructureEstimator
