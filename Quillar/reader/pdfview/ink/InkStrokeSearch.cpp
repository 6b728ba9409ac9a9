#include "Quillar/reader/pdfview/ink/InkStrokeSearch.h"

#include <algorithm>

namespace quillar {

std::vector<int> InkStrokeSearch::strokesNear(const platform::ink::Drawing& drawing, Point point) {
    std::vector<int> out;
    const auto& strokes = drawing.strokes();
    for (std::size_t i = 0; i < strokes.size(); ++i)
        if (strokes[i].renderBounds().insetBy(-strokeSlack, -strokeSlack).contains(point)) out.push_back(int(i));
    return out;
}

platform::ink::Drawing InkStrokeSearch::removingStrokes(const platform::ink::Drawing& drawing,
                                                        const std::vector<int>& indices) {
    std::vector<platform::ink::Stroke> kept;
    const auto& strokes = drawing.strokes();
    for (std::size_t i = 0; i < strokes.size(); ++i)
        if (std::find(indices.begin(), indices.end(), int(i)) == indices.end()) kept.push_back(strokes[i]);
    return platform::ink::Drawing(std::move(kept));
}

std::vector<Rect> InkStrokeSearch::outlineRects(const std::vector<Rect>& matches) {
    std::vector<Rect> out;
    out.reserve(matches.size());
    for (const Rect& r : matches) out.push_back(r.standardized().insetBy(-outlineGrowX, -outlineGrowY));
    return out;
}

Rect InkStrokeSearch::scrollTarget(const Rect& pageBounds, const Rect& firstMatch) {
    const Rect r = firstMatch.standardized();
    return Rect(pageBounds.minX() + r.minX(), pageBounds.maxY() - r.maxY(), r.width(), r.height()).insetBy(-40, -80);
}

}  // namespace quillar
