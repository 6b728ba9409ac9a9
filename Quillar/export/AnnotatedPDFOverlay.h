#pragma once
// The PDF objects the annotated-PDF export adds to a paper, and the rules it shares with readers of marks in PDFs.
#include "Platform/geometry/Rect.h"

namespace quillar {

class AnnotatedPDFOverlay {
public:
    AnnotatedPDFOverlay() = delete;

    // x, y, width and height finite and below 1,000,000 in magnitude, width and height positive: a rectangle a mark
    // can be drawn or written with.
    static bool isUsableRect(const Rect& rect);
};

}  // namespace quillar
