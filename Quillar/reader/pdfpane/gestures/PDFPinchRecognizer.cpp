#include "Quillar/reader/pdfpane/gestures/PDFPinchRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"

namespace quillar {

double PDFPinchRecognizer::spread() const {
    const auto& pair = touches();
    return std::hypot(pair[0].current.x - pair[1].current.x, pair[0].current.y - pair[1].current.y);
}

void PDFPinchRecognizer::scaleChanged(TimePoint time, bool pastThreshold) {
    velocity_.add({scale_, 0}, time);
    if (isActive()) request(GestureState::changed);
    else if (!isWaiting() && pastThreshold) request(GestureState::began);
}

void PDFPinchRecognizer::touchBegan(const PDFPointerEvent& event) {
    if (numberOfTouches() > 2) return ignore(event.id);
    if (numberOfTouches() < 2) return;
    scaleBase_ = scale_;
    startDistance_ = spread();
}

void PDFPinchRecognizer::touchMoved(const PDFPointerEvent& event, const Touch&) {
    if (numberOfTouches() != 2) return;
    const double distance = spread();
    // Touches that land on one spot give no usable start distance.
    scale_ = scaleBase_ * distance / std::max(startDistance_, 1.0);
    scaleChanged(event.time, std::fabs(distance - startDistance_) >= PDFPaneDefaults::panThreshold);
}

void PDFPinchRecognizer::touchEnded(const PDFPointerEvent&, const Touch&) {
    if (numberOfTouches() >= 2) return;
    if (isActive() || isWaiting()) return request(GestureState::ended);
    if (numberOfTouches() == 0) request(GestureState::failed);
}

void PDFPinchRecognizer::nativeZoom(const PDFPointerEvent& event) {
    switch (event.phase) {
        case PDFPointerPhase::zoomBegan: scale_ = 1; break;
        case PDFPointerPhase::zoomChanged:
            if (std::isfinite(event.magnification) && 1 + event.magnification > 0) scale_ *= 1 + event.magnification;
            scaleChanged(event.time, true);
            break;
        default: request(isActive() || isWaiting() ? GestureState::ended : GestureState::failed); break;
    }
}

void PDFPinchRecognizer::resetGesture() {
    scale_ = scaleBase_ = 1;
    startDistance_ = 0;
    velocity_.clear();
}

}  // namespace quillar
