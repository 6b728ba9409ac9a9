#pragma once
// The drawing gesture of an ink canvas as a recogniser in a gesture arena, so that the arena's other recognisers
// (a pane's scrolling, its text selection) can be made to wait for it and lose to it. It takes only the touches its
// canvas claims (those the canvas's drawing policy lets draw), begins on the press, changes with every move and ends
// on the release. Its owner follows its states and strokes only while it runs.
#include <cstdint>
#include <functional>

#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

namespace quillar {

class InkDrawingRecognizer : public PDFGestureRecognizer {
public:
    InkDrawingRecognizer() : PDFGestureRecognizer("inkDrawing") {}

    // Whether a new touch is one the canvas draws with; none takes nothing.
    void setClaims(std::function<bool(const PDFPointerEvent&)> claims) { claims_ = std::move(claims); }

protected:
    void touchBegan(const PDFPointerEvent& event) override;
    void touchMoved(const PDFPointerEvent& event, const Touch& touch) override;
    void touchEnded(const PDFPointerEvent& event, const Touch& touch) override;

private:
    std::function<bool(const PDFPointerEvent&)> claims_;
    std::uint64_t touchID_ = 0;
};

}  // namespace quillar
