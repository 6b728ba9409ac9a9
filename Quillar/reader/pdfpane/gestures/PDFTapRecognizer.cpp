#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"

namespace quillar {

namespace {
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void PDFTapRecognizer::setNumberOfTapsRequired(int taps) { tapsRequired_ = std::max(taps, 1); }

void PDFTapRecognizer::setNumberOfTouchesRequired(int touches) { touchesRequired_ = std::max(touches, 1); }

void PDFTapRecognizer::touchBegan(const PDFPointerEvent& event) {
    const bool firstFingerOfPress = numberOfTouches() == 1;
    if (firstFingerOfPress && lastLift_) {
        if (event.time - *lastLift_ >= PDFPaneDefaults::multiTapInterval ||
            distance(event.viewPoint, firstTapPoint_) > PDFPaneDefaults::multiTapDistance)
            return request(GestureState::failed);
        lastLift_.reset();
    }
    if (firstFingerOfPress && taps_ == 0) firstTapPoint_ = event.viewPoint;
    mostTouches_ = std::max(mostTouches_, numberOfTouches());
    if (mostTouches_ > touchesRequired_) request(GestureState::failed);
}

void PDFTapRecognizer::touchMoved(const PDFPointerEvent&, const Touch& touch) {
    if (distance(touch.current, touch.start) > PDFPaneDefaults::tapSlop) request(GestureState::failed);
}

void PDFTapRecognizer::touchEnded(const PDFPointerEvent& event, const Touch& touch) {
    if (distance(touch.current, touch.start) > PDFPaneDefaults::tapSlop) return request(GestureState::failed);
    if (numberOfTouches() > 0) return;  // the press ends when its last finger lifts
    if (mostTouches_ != touchesRequired_) return request(GestureState::failed);
    mostTouches_ = 0;
    if (++taps_ >= tapsRequired_) return request(GestureState::ended);
    lastLift_ = event.time;
}

std::optional<TimePoint> PDFTapRecognizer::deadline() const {
    if (!lastLift_ || state() != GestureState::possible) return std::nullopt;
    return *lastLift_ + PDFPaneDefaults::multiTapInterval;
}

void PDFTapRecognizer::deadlineReached(TimePoint) { request(GestureState::failed); }

void PDFTapRecognizer::resetGesture() {
    taps_ = 0;
    mostTouches_ = 0;
    lastLift_.reset();
}

}  // namespace quillar
