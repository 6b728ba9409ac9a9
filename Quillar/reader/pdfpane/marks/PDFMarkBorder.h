#pragma once
// The border of one of the app's marks: a colour and a width in points, drawn inside the mark's rectangle.
#include "Platform/graphics/GraphicsTypes.h"

namespace quillar {

struct PDFMarkBorder {
    platform::RGBAColor color;
    double width = 1;
};

}  // namespace quillar
