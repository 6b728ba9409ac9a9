#pragma once
// A stroke as the triangle strip that draws it: two vertices per kept point, either side of the line at half the
// point's width, placed by the stroke's transform, in page points. The render scale bounds the work: points closer
// together than half a device pixel add nothing and are skipped. A stroke wholly outside the window gives nothing.
#include <optional>
#include <vector>

#include "Platform/ink/Stroke.h"

namespace quillar {

struct InkStripVertex {
    float x = 0;
    float y = 0;
};

struct InkStrokeTessellation {
    // Appends the stroke's strip to `out` (cleared first); false when it gives nothing to draw.
    static bool tessellate(const platform::ink::Stroke& stroke, double renderScale, const std::optional<Rect>& window,
                           std::vector<InkStripVertex>& out);
};

}  // namespace quillar
