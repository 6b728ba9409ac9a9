#pragma once
// Which of the paper's text annotations lies under a point of a page, and whether a point falls on a link or a form
// field. Points and rectangles are in page space (y up).
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

// A position's page index: page - 1, and 0 for a page of 0 or less.
int positionPageIndex(const AnnotationPosition& position);

// The annotation whose position on the page holds the point, the smallest by area (the earlier one on a tie). Free
// text is hit up to 6 points outside its rotated box; other kinds 3 points left and right and 6 above and below.
// Sticky notes, tombstoned annotations and the ids in `pendingDeletion` are never hit.
std::optional<std::string> annotationHit(const std::vector<TextAnnotation>& annotations, int pageIndex,
                                         const Point& pagePoint, const std::set<std::string>& pendingDeletion);

// A link area or a form field holds the point.
bool isLinkOrWidgetAt(const std::vector<Rect>& linkRects, const std::vector<Rect>& widgetRects, const Point& pagePoint);

// Some rectangle (view space), grown by 22 points on every side, holds the point.
bool selectionRectsContain(const std::vector<Rect>& rects, const Point& viewPoint);

}  // namespace quillar
