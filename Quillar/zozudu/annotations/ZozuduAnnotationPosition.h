#pragma once
// Where a Zozudu annotation lies: a 0-based page and rectangles [x1, y1, x2, y2] in PDF points, or ink paths.
// Zozudu carries it as a JSON text inside the annotation.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"

namespace quillar {

struct ZozuduAnnotationPosition {
    std::int64_t pageIndex = 0;
    std::vector<std::vector<double>> rects;
    std::optional<std::vector<std::vector<double>>> paths;
    std::optional<double> width;
    std::optional<double> fontSize;
    std::optional<double> rotation;

    // The JSON text, members in field order: pageIndex always, rects only when not empty, the others when present.
    // Throws std::invalid_argument for a number that is not finite.
    std::string json() const;
    // The position of a JSON text; none when it is not such an object.
    static std::optional<ZozuduAnnotationPosition> decode(std::string_view json);
    // The rectangles as 1-based positions (entries with fewer than four numbers skipped).
    std::vector<RemoteAnnotationDTO::Position> pageRects() const;

    bool operator==(const ZozuduAnnotationPosition&) const = default;
};

}  // namespace quillar
