#pragma once
// How a page's ink canvas is rendered: at `scale` canvas pixels per page point, over the whole page or only over
// `window` (host points). Two renderings are equal when their scales are equal and their windows are both absent or
// both present and equal.
#include <optional>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct InkRendering {
    double scale = 1;
    std::optional<Rect> window;

    bool operator==(const InkRendering& other) const {
        if (scale != other.scale || window.has_value() != other.window.has_value()) return false;
        return !window || *window == *other.window;
    }
};

}  // namespace quillar
