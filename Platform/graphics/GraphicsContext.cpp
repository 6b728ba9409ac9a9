#include "Platform/graphics/GraphicsContext.h"

#include <cairo.h>

namespace quillar::platform {

namespace {

void setColor(cairo_t* cairo, const RGBAColor& color) {
    cairo_set_source_rgba(cairo, color.red, color.green, color.blue, color.alpha);
}

}  // namespace

void GraphicsContext::fillRect(const DrawRect& rect, const RGBAColor& color) {
    setColor(cairo_, color);
    cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cairo_);
}

void GraphicsContext::strokeRect(const DrawRect& rect, const RGBAColor& color, double lineWidth) {
    setColor(cairo_, color);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
    cairo_stroke(cairo_);
}

void GraphicsContext::strokeLine(double x1, double y1, double x2, double y2, const RGBAColor& color, double lineWidth) {
    setColor(cairo_, color);
    cairo_set_line_width(cairo_, lineWidth);
    cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cairo_, x1, y1);
    cairo_line_to(cairo_, x2, y2);
    cairo_stroke(cairo_);
}

void GraphicsContext::clipTo(const DrawRect& rect) {
    cairo_save(cairo_);
    cairo_rectangle(cairo_, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cairo_);
}

void GraphicsContext::restoreClip() { cairo_restore(cairo_); }

}  // namespace quillar::platform
