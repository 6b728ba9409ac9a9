#pragma once
// Recognises a press held for the minimum duration without moving further than the allowable movement. Continuous:
// began when the time is up, changed as the touch moves, ended when it lifts. A second finger before that fails it.
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

namespace quillar {

class PDFLongPressRecognizer : public PDFGestureRecognizer {
public:
    PDFLongPressRecognizer() : PDFGestureRecognizer("long press") {}

    Duration minimumPressDuration() const { return minimumDuration_; }
    void setMinimumPressDuration(Duration duration) { minimumDuration_ = duration; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

protected:
    void touchBegan(const PDFPointerEvent& event) override;
    void touchMoved(const PDFPointerEvent& event, const Touch& touch) override;
    void touchEnded(const PDFPointerEvent& event, const Touch& touch) override;
    std::optional<TimePoint> deadline() const override;
    void deadlineReached(TimePoint now) override;
    void resetGesture() override { pressedAt_.reset(); }

private:
    Duration minimumDuration_ = PDFPaneDefaults::longPressDuration;
    double allowableMovement_ = PDFPaneDefaults::longPressMovement;
    std::optional<TimePoint> pressedAt_;  // while the hold is being timed
};

}  // namespace quillar
