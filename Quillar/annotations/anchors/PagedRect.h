#pragma once
// A rectangle on a page (counted from 1), normalised: its origin is the smaller of the two corners. Annotation
// positions and block quads are compared in this form; two paged rects only meet when their pages are equal.
#include <cstdint>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"

namespace quillar {

struct PagedRect {
    std::int64_t page = 0;
    Rect rect;

    static PagedRect of(const AnnotationPosition& position) { return {position.page, position.rect()}; }

    bool operator==(const PagedRect&) const = default;
};

}  // namespace quillar
