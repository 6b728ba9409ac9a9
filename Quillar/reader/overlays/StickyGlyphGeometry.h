#pragma once
// Where a sticky note's glyph shows over the pages and which glyph a touch takes, free of any view.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

struct StickyGlyphCandidate {
    std::string id;
    platform::Rect frame;  // view points
    double z = 0;
    bool hidden = false;
};

struct StickyGlyphGeometry {
    static constexpr double pageWidth = 30;  // page points, around the note's point
    static constexpr double pageHeight = 34;
    static constexpr double minimumWidth = 38;  // view points: the glyph's image size and its least frame
    static constexpr double minimumHeight = 42;
    static constexpr double minimumTouch = 56;
    static constexpr double touchReach = 10;
    static constexpr double restingZ = 9000;
    static constexpr double draggedZ = 10000;
    static constexpr double minimumDrag = 6;  // view points a drag must travel to move a note

    // The page rectangle of a note's glyph, centred on its point.
    static platform::Rect pageRect(platform::Point notePoint);
    // The glyph's frame from its page rectangle converted to the view: at least 38 x 42 about the same centre.
    static platform::Rect viewRect(const platform::Rect& converted);
    // Neither null nor infinite, finite, and more than 1 point each way.
    static bool usable(const platform::Rect& frame);
    // At least 56 x 56 and at least 10 points beyond the glyph on each side.
    static platform::Rect touchArea(const platform::Rect& frame);
    // The shown glyph whose touch area holds the point and whose centre is nearest; ties go to the topmost (higher
    // z, then the greater id).
    static std::optional<std::size_t> hit(const std::vector<StickyGlyphCandidate>& glyphs, platform::Point point);
    // A drop point kept on its page's box.
    static platform::Point heldOnPage(platform::Point point, const platform::Rect& page);
};

}  // namespace quillar
