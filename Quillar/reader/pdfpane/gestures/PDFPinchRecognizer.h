#pragma once
// Recognises a pinch: two touches whose distance has changed by the pan threshold, or a touchpad's native zoom
// steps. Continuous; the scale is the distance over the distance when the second touch landed (or the product of
// the zoom steps). Ends when fewer than two touches are left, or when the native zoom ends.
#include "Quillar/reader/pdfpane/PDFVelocityTracker.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

namespace quillar {

class PDFPinchRecognizer : public PDFGestureRecognizer {
public:
    PDFPinchRecognizer() : PDFGestureRecognizer("pinch") {}

    double scale() const { return scale_; }
    // Scale per second.
    double velocity() const { return velocity_.velocity().x; }

protected:
    void touchBegan(const PDFPointerEvent& event) override;
    void touchMoved(const PDFPointerEvent& event, const Touch& touch) override;
    void touchEnded(const PDFPointerEvent& event, const Touch& touch) override;
    bool takesNativeZoom() const override { return true; }
    void nativeZoom(const PDFPointerEvent& event) override;
    void resetGesture() override;

private:
    double spread() const;
    void scaleChanged(TimePoint time, bool pastThreshold);

    double scale_ = 1;
    double scaleBase_ = 1;      // scale when the pair of touches last changed
    double startDistance_ = 0;  // their distance then
    PDFVelocityTracker velocity_;  // of the scale, kept in x
};

}  // namespace quillar
