#include "Quillar/reader/overlays/PageRectRounding.h"

#include <cmath>

namespace quillar {

double PageRectRounding::hundredths(double value) {
    // std::round takes halves away from zero.
    return std::round(value * 100) / 100;
}

platform::Point PageRectRounding::hundredths(platform::Point point) { return {hundredths(point.x), hundredths(point.y)}; }

AnnotationPosition PageRectRounding::position(const platform::Rect& rect, std::int64_t pageNumber) {
    const platform::Rect r = rect.standardized();
    return {hundredths(platform::Point{r.minX(), r.maxY()}), hundredths(platform::Point{r.maxX(), r.minY()}),
            pageNumber};
}

}  // namespace quillar
