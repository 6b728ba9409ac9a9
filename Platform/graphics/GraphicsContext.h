#pragma once
// Drawing on a page or an image: filled and stroked rectangles and lines. Coordinates are points from the top left.
#include "Platform/graphics/GraphicsTypes.h"

typedef struct _cairo cairo_t;

namespace quillar::platform {

class GraphicsContext {
public:
    explicit GraphicsContext(cairo_t* cairo) : cairo_(cairo) {}

    void fillRect(const DrawRect& rect, const RGBAColor& color);
    void strokeRect(const DrawRect& rect, const RGBAColor& color, double lineWidth);
    void strokeLine(double x1, double y1, double x2, double y2, const RGBAColor& color, double lineWidth);
    // Everything drawn until restoreClip() stays inside the rectangle.
    void clipTo(const DrawRect& rect);
    void restoreClip();

    cairo_t* cairo() const { return cairo_; }

private:
    cairo_t* cairo_;
};

}  // namespace quillar::platform
