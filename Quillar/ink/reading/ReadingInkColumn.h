#pragma once
// The reading-mode column that reading ink was last laid out in, as the reading view reports it: its width, the
// text scale and the box of every page it shows.
#include <cstdint>
#include <map>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct ReadingInkColumn {
    double width = 0;  // points
    double scale = 1;  // reading text scale
    std::map<std::int64_t, Rect> pageBoxes;

    // Width, scale and every page box equal.
    bool operator==(const ReadingInkColumn&) const = default;
};

}  // namespace quillar
