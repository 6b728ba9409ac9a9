#include "Quillar/annotations/AnnotationPosition.h"

#include <algorithm>

namespace quillar {

AnnotationPosition AnnotationPosition::fromRect(const Rect& rect, std::int64_t page) {
    return {Point{rect.minX(), rect.maxY()}, Point{rect.maxX(), rect.minY()}, page};
}

Rect AnnotationPosition::rect() const {
    double minX = std::min(topLeft.x, bottomRight.x), maxX = std::max(topLeft.x, bottomRight.x);
    double minY = std::min(topLeft.y, bottomRight.y), maxY = std::max(topLeft.y, bottomRight.y);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

QUILLAR_RECORD_EQUALITY_AND_HASH(AnnotationPosition)

}  // namespace quillar
