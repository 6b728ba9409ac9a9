#pragma once
// The questions a gesture arena asks about a recogniser, answered by its owner. Every answer has the default of a
// recogniser without a delegate.
#include "Quillar/reader/pdfpane/gestures/PDFPointerEvent.h"

namespace quillar {

class PDFGestureRecognizer;

class PDFGestureDelegate {
public:
    virtual ~PDFGestureDelegate() = default;

    // Asked when the recogniser is about to leave possible; no makes it fail.
    virtual bool shouldBegin(PDFGestureRecognizer&) { return true; }
    // Asked for every new touch (and hover step) the recogniser could take.
    virtual bool shouldReceive(PDFGestureRecognizer&, const PDFPointerEvent&) { return true; }
    // Either side answering yes lets both recognise at once.
    virtual bool shouldRecognizeSimultaneously(PDFGestureRecognizer&, PDFGestureRecognizer& /*other*/) { return false; }
    // Yes makes the recogniser wait for the other to fail.
    virtual bool shouldRequireFailure(PDFGestureRecognizer&, PDFGestureRecognizer& /*other*/) { return false; }
    // Yes makes the other wait for the recogniser to fail.
    virtual bool shouldBeRequiredToFail(PDFGestureRecognizer&, PDFGestureRecognizer& /*other*/) { return false; }
};

}  // namespace quillar
