#pragma once
// The strokes of a page under a long press or a click, and the one remembered handwriting search of a pane: what
// identifies a search of a page's ink, and the outline drawn around its matches.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/ink/Drawing.h"

namespace quillar {

struct InkStrokeSearch {
    // A finger covers more than a stroke's drawn line.
    static constexpr double strokeSlack = 24;
    // Around each match: 6 points across, 4 up and down, rounded by 6.
    static constexpr double outlineGrowX = 6;
    static constexpr double outlineGrowY = 4;
    static constexpr double outlineRadius = 6;
    // The host may appear after the page is shown: ten looks 150 ms apart.
    static constexpr int hostWaitAttempts = 10;
    static constexpr int hostWaitMilliseconds = 150;

    // A search of one page's ink. The stroke count alone misses a lasso move or an erase-and-redraw of as many
    // strokes, so the page's content version (raised by every write of the page) is part of it too.
    struct Key {
        int pageIndex = 0;
        std::string query;
        std::size_t strokes = 0;
        std::uint64_t contentVersion = 0;
        bool operator==(const Key&) const = default;
    };
    struct CacheEntry {
        Key key;
        std::vector<Rect> rects;
    };

    // The positions of the strokes whose render bounds, grown by strokeSlack, hold the point (drawing space).
    static std::vector<int> strokesNear(const platform::ink::Drawing& drawing, Point point);
    // The drawing without the strokes at `indices`, the others in order.
    static platform::ink::Drawing removingStrokes(const platform::ink::Drawing& drawing,
                                                  const std::vector<int>& indices);
    // The rounded rectangles of the outline, one per match.
    static std::vector<Rect> outlineRects(const std::vector<Rect>& matches);
    // Where the view scrolls to show the first match: in page space (y up) from drawing space (y down) on a page of
    // the given bounds, grown by 40 across and 80 up and down.
    static Rect scrollTarget(const Rect& pageBounds, const Rect& firstMatch);
};

}  // namespace quillar
