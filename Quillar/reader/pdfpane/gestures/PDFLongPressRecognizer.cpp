#include "Quillar/reader/pdfpane/gestures/PDFLongPressRecognizer.h"

#include <cmath>

namespace quillar {

void PDFLongPressRecognizer::touchBegan(const PDFPointerEvent& event) {
    if (numberOfTouches() == 1 && state() == GestureState::possible) {
        pressedAt_ = event.time;
    } else if (isActive() || isWaiting()) {
        ignore(event.id);
    } else {
        request(GestureState::failed);
    }
}

void PDFLongPressRecognizer::touchMoved(const PDFPointerEvent&, const Touch& touch) {
    if (isActive()) return request(GestureState::changed);
    if (!isWaiting() && std::hypot(touch.current.x - touch.start.x, touch.current.y - touch.start.y) > allowableMovement_)
        request(GestureState::failed);
}

void PDFLongPressRecognizer::touchEnded(const PDFPointerEvent&, const Touch&) {
    request(isActive() || isWaiting() ? GestureState::ended : GestureState::failed);
}

std::optional<TimePoint> PDFLongPressRecognizer::deadline() const {
    if (!pressedAt_ || state() != GestureState::possible || isWaiting()) return std::nullopt;
    return *pressedAt_ + minimumDuration_;
}

void PDFLongPressRecognizer::deadlineReached(TimePoint) {
    pressedAt_.reset();
    request(GestureState::began);
}

}  // namespace quillar
