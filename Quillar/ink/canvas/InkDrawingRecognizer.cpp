#include "Quillar/ink/canvas/InkDrawingRecognizer.h"

namespace quillar {

void InkDrawingRecognizer::touchBegan(const PDFPointerEvent& event) {
    // One pointer draws; a second one, or one the canvas does not draw with, is left to the others.
    if (numberOfTouches() > 1 || !claims_ || !claims_(event)) {
        ignore(event.id);
        return;
    }
    touchID_ = event.id;
    request(GestureState::began);
}

void InkDrawingRecognizer::touchMoved(const PDFPointerEvent& event, const Touch&) {
    if (event.id == touchID_) request(GestureState::changed);
}

void InkDrawingRecognizer::touchEnded(const PDFPointerEvent& event, const Touch&) {
    if (event.id == touchID_) request(GestureState::ended);
}

}  // namespace quillar
