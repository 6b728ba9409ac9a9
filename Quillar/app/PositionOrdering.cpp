#include "Quillar/app/PositionOrdering.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillar {

void sortPositionsTopToBottom(std::vector<AnnotationPosition>& positions) {
    auto top = [](const AnnotationPosition& p) {
        const double y = std::max(p.topLeft.y, p.bottomRight.y);
        return std::isnan(y) ? -std::numeric_limits<double>::infinity() : y;
    };
    auto left = [](const AnnotationPosition& p) {
        const double x = std::min(p.topLeft.x, p.bottomRight.x);
        return std::isnan(x) ? std::numeric_limits<double>::infinity() : x;
    };
    std::stable_sort(positions.begin(), positions.end(), [&](const AnnotationPosition& a, const AnnotationPosition& b) {
        const double ta = top(a), tb = top(b);
        if (ta != tb) return ta > tb;
        return left(a) < left(b);
    });
}

}  // namespace quillar
