#include "Quillar/reader/pdfpane/gestures/PDFPointerEvent.h"

namespace quillar {

PDFTouchType PDFPointerEvent::touchType() const {
    if (phase == PDFPointerPhase::hovered) return PDFTouchType::indirectPointer;
    return device == PDFPointerDevice::stylus ? PDFTouchType::pencil : PDFTouchType::direct;
}

}  // namespace quillar
