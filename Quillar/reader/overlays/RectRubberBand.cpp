#include "Quillar/reader/overlays/RectRubberBand.h"

#include <cmath>

namespace quillar {

using platform::Point;
using platform::Rect;

Rect RectRubberBand::defaultBox(Point center) {
    return Rect(center.x - defaultWidth / 2, center.y - defaultHeight / 2, defaultWidth, defaultHeight);
}

Rect RectRubberBand::begin(int pageIndex, Point startPagePoint, Point location) {
    page_ = pageIndex;
    start_ = startPagePoint;
    didMove_ = false;
    frame_ = defaultBox(location);
    return frame_;
}

Rect RectRubberBand::move(Point location, Point start) {
    if (!isActive()) return frame_;
    if (std::hypot(location.x - start.x, location.y - start.y) > moveThreshold) {
        didMove_ = true;
        frame_ = Rect(std::min(location.x, start.x), std::min(location.y, start.y), std::abs(location.x - start.x),
                      std::abs(location.y - start.y));
    } else if (!didMove_) {
        frame_ = defaultBox(location);
    }
    return frame_;
}

void RectRubberBand::end() {
    page_.reset();
    start_.reset();
    didMove_ = false;
    frame_ = Rect();
}

}  // namespace quillar
