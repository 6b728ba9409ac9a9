#pragma once
// Recognises a drag: between the minimum and maximum number of touches whose centroid has moved the pan threshold.
// Continuous: began, changed… ended when fewer than the minimum touches are left. Touches past the maximum are
// ignored; a finger landing or lifting mid-drag does not make the translation jump.
#include <limits>

#include "Quillar/reader/pdfpane/PDFVelocityTracker.h"
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

namespace quillar {

class PDFPanRecognizer : public PDFGestureRecognizer {
public:
    PDFPanRecognizer() : PDFGestureRecognizer("pan") {}

    int minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(int touches);
    int maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(int touches);
    // View points the touches must move before the drag begins (the pane's pan threshold unless set).
    double beginThreshold() const { return beginThreshold_; }
    void setBeginThreshold(double points) { beginThreshold_ = points; }

    // View points the centroid has moved since the touches landed (or since set).
    Point translation() const { return translation_; }
    void setTranslation(Point translation);
    // View points per second, as of the last event (a drag that rested before lifting has none).
    Point velocity() const;

protected:
    void touchBegan(const PDFPointerEvent& event) override;
    void touchMoved(const PDFPointerEvent& event, const Touch& touch) override;
    void touchEnded(const PDFPointerEvent& event, const Touch& touch) override;
    void resetGesture() override;

private:
    void rebase();

    int minimumTouches_ = 1;
    int maximumTouches_ = std::numeric_limits<int>::max();
    double beginThreshold_ = PDFPaneDefaults::panThreshold;
    Point translation_;
    Point base_;    // translation when the set of touches last changed
    Point origin_;  // centroid then
    PDFVelocityTracker velocity_;
    std::optional<TimePoint> lastEventTime_;
};

}  // namespace quillar
