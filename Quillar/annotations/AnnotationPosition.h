#pragma once
// A region on a page: two corners in PDF page space (y upwards) and the page, counted from 1. Its JSON keys are
// "top_left", "bottom_right" and "page", the form annotation files shared with other devices use.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct AnnotationPosition {
    Point topLeft;
    Point bottomRight;
    std::int64_t page = 0;

    // The region of a rectangle on a page: topLeft = (minX, maxY), bottomRight = (maxX, minY).
    static AnnotationPosition fromRect(const Rect& rect, std::int64_t page);
    // The rectangle between the two corners, whichever order they come in.
    Rect rect() const;
};

bool operator==(const AnnotationPosition& a, const AnnotationPosition& b);
std::size_t hashValue(const AnnotationPosition& position);

constexpr auto recordFields(std::type_identity<AnnotationPosition>) {
    return std::tuple{recordField("top_left", &AnnotationPosition::topLeft),
                      recordField("bottom_right", &AnnotationPosition::bottomRight),
                      recordField("page", &AnnotationPosition::page)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::AnnotationPosition)
