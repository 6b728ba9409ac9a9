#pragma once
// The rubber band of a new area highlight, free of any view: idle, then pressing (the default 140 x 100 box around
// the finger) once a press begins on a page, then dragging once the finger has gone more than 16 points from where
// it began; back to idle when the press ends. Once dragging, coming back near the start leaves the band as it was.
#include <optional>

#include "Platform/geometry/Rect.h"

namespace quillar {

class RectRubberBand {
public:
    static constexpr double moveThreshold = 16;
    static constexpr double defaultWidth = 140;
    static constexpr double defaultHeight = 100;

    // The default box (view points) centred on a point.
    static platform::Rect defaultBox(platform::Point center);

    // A press began on page `pageIndex` at `startPagePoint`; returns the band's first frame around `location`.
    platform::Rect begin(int pageIndex, platform::Point startPagePoint, platform::Point location);
    // The finger is at `location`; `start` is the start point converted back to the view. The band's frame.
    platform::Rect move(platform::Point location, platform::Point start);
    void end();

    bool isActive() const { return page_.has_value(); }
    bool didMove() const { return didMove_; }
    std::optional<int> page() const { return page_; }
    std::optional<platform::Point> startPagePoint() const { return start_; }
    platform::Rect frame() const { return frame_; }

private:
    std::optional<int> page_;
    std::optional<platform::Point> start_;
    platform::Rect frame_;
    bool didMove_ = false;
};

}  // namespace quillar
