#pragma once
// Area highlights free of any view: which annotations are area highlights, which one a point hits, how a
// rectangle is fitted to its page, moved or resized by a handle, which handle of the edit overlay a point holds,
// and where the action bar goes.
#include <cstddef>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/reader/overlays/RectHighlightHandle.h"

namespace quillar {

struct RectHighlightGeometry {
    static constexpr double minimumSide = 16;      // page points a fitted rectangle keeps at least
    static constexpr double keptSide = 8;          // a new rectangle must be wider and taller than this
    static constexpr double textLikeHeight = 40;   // a quoted one-rectangle highlight under this is text
    static constexpr double handleSide = 14;
    static constexpr double handleReach = 16;      // beyond a handle's square that still holds it
    static constexpr double bodyReach = 8;         // beyond the outline that still holds the body
    static constexpr double barWidth = 88;
    static constexpr double barHeight = 40;
    static constexpr double barMargin = 8;
    static constexpr double barTouchReach = 6;
    static constexpr double outlineZ = 8800;
    static constexpr double barZ = 9200;

    // Live (not tombstoned, not pending deletion) and an image area, or a one-rectangle highlight that is not a
    // line of quoted text.
    static bool isAreaHighlight(const TextAnnotation& annotation);
    // The rectangle holding the point with the smallest area; of equal areas the first.
    static std::optional<std::size_t> hit(const std::vector<platform::Rect>& rects, platform::Point point);
    // At least 16 x 16, shifted onto the page box and cut to it.
    static platform::Rect clamp(const platform::Rect& rect, const platform::Rect& box);
    // The rectangle after the held part moved by (dx, dy) in page space (y up); a corner dragged past the opposite
    // edge flips the rectangle.
    static platform::Rect resizedRect(RectHighlightHandle handle, const platform::Rect& rect, double dx, double dy);
    // The part of an overlay of `size` (view points, y down) that a point in it holds: the corners' squares grown
    // by 16 points first (topLeft, topRight, bottomLeft, bottomRight), then the body within 8 points.
    static std::optional<RectHighlightHandle> handleAt(platform::Size size, platform::Point point);
    // Handle squares in the overlay's coordinates.
    static platform::Rect handleFrame(RectHighlightHandle handle, platform::Size size);
    // The bar above the outline, or below it when there is no room, held 8 points inside the view.
    static platform::Rect actionBarFrame(const platform::Rect& outline, platform::Size view);
    static bool actionBarContains(const platform::Rect& bar, platform::Point point);
};

}  // namespace quillar
