#pragma once
// Recognises a tap: `taps` presses of `touches` fingers that each lift within the tap slop of where they landed,
// every press of a multi-tap within the multi-tap interval after the previous lift and the multi-tap distance of the
// first. Discrete: possible, then ended.
#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

namespace quillar {

class PDFTapRecognizer : public PDFGestureRecognizer {
public:
    PDFTapRecognizer() : PDFGestureRecognizer("tap") {}

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps);
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches);

protected:
    void touchBegan(const PDFPointerEvent& event) override;
    void touchMoved(const PDFPointerEvent& event, const Touch& touch) override;
    void touchEnded(const PDFPointerEvent& event, const Touch& touch) override;
    std::optional<TimePoint> deadline() const override;
    void deadlineReached(TimePoint now) override;
    void resetGesture() override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int taps_ = 0;
    int mostTouches_ = 0;
    Point firstTapPoint_;
    std::optional<TimePoint> lastLift_;  // set while waiting for the next tap of a multi-tap
};

}  // namespace quillar
