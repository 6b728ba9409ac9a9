#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"

namespace quillar {

void PDFPanRecognizer::setMinimumNumberOfTouches(int touches) {
    minimumTouches_ = std::max(touches, 1);
    maximumTouches_ = std::max(maximumTouches_, minimumTouches_);
}

void PDFPanRecognizer::setMaximumNumberOfTouches(int touches) {
    maximumTouches_ = std::max(touches, 1);
    minimumTouches_ = std::min(minimumTouches_, maximumTouches_);
}

void PDFPanRecognizer::setTranslation(Point translation) {
    translation_ = translation;
    rebase();
    velocity_.clear();
}

void PDFPanRecognizer::rebase() {
    base_ = translation_;
    origin_ = location();
}

void PDFPanRecognizer::touchBegan(const PDFPointerEvent& event) {
    if (numberOfTouches() > maximumTouches_) return ignore(event.id);
    rebase();
}

void PDFPanRecognizer::touchMoved(const PDFPointerEvent& event, const Touch&) {
    translation_ = {base_.x + location().x - origin_.x, base_.y + location().y - origin_.y};
    velocity_.add(translation_, event.time);
    lastEventTime_ = event.time;
    if (isActive()) return request(GestureState::changed);
    if (isWaiting() || numberOfTouches() < minimumTouches_) return;
    if (std::hypot(translation_.x, translation_.y) >= beginThreshold_) request(GestureState::began);
}

Point PDFPanRecognizer::velocity() const { return lastEventTime_ ? velocity_.velocity(*lastEventTime_) : Point{}; }

void PDFPanRecognizer::touchEnded(const PDFPointerEvent& event, const Touch&) {
    lastEventTime_ = event.time;
    if (numberOfTouches() >= minimumTouches_) return rebase();
    request(isActive() || isWaiting() ? GestureState::ended : GestureState::failed);
}

void PDFPanRecognizer::resetGesture() {
    translation_ = base_ = origin_ = {};
    velocity_.clear();
    lastEventTime_.reset();
}

}  // namespace quillar
