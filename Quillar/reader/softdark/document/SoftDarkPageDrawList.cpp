#include "Quillar/reader/softdark/document/SoftDarkPageDrawList.h"

#include <cairo.h>

#include <cmath>

#include "Platform/pdf/PDFPage.h"

namespace quillar {

namespace {

void fill(cairo_t* cr, const SoftDarkPageDrawList::Fill& f) {
    cairo_save(cr);
    cairo_set_antialias(cr, f.antialiased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, f.color.red, f.color.green, f.color.blue, f.color.alpha);
    cairo_rectangle(cr, f.rect.minX(), f.rect.minY(), f.rect.width(), f.rect.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

std::optional<platform::Bitmap> SoftDarkPageDrawList::rendered(const Rect& displayRect, double scale,
                                                                const platform::RGBAColor& background) const {
    if (!std::isfinite(scale) || scale <= 0 || displayRect.isNull()) return std::nullopt;
    const Rect area = displayRect.standardized();
    const double w = std::ceil(area.width() * scale), h = std::ceil(area.height() * scale);
    if (!(w >= 1 && h >= 1 && w <= platform::Bitmap::maximumSide && h <= platform::Bitmap::maximumSide &&
          w * h <= platform::PDFPage::maximumRenderPixels))
        return std::nullopt;
    platform::Bitmap out;
    out.format = platform::Bitmap::Format::bgrx8;
    out.width = int(w);
    out.height = int(h);
    out.pixels.assign(out.bytesPerRow() * std::size_t(out.height), 0);

    cairo_surface_t* surface = cairo_image_surface_create_for_data(out.pixels.data(), CAIRO_FORMAT_RGB24, out.width,
                                                                   out.height, int(out.bytesPerRow()));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, background.red, background.green, background.blue);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -area.minX(), -area.minY());
    for (const Fill& f : placeholders) fill(cr, f);
    for (const Image& image : images) {
        if (!image.bitmap || image.bitmap->format != platform::Bitmap::Format::bgrx8 || image.bitmap->width <= 0 ||
            image.bitmap->height <= 0 || image.rect.isNull() || image.rect.isEmpty())
            continue;
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(image.bitmap->pixels.data()), CAIRO_FORMAT_RGB24, image.bitmap->width,
            image.bitmap->height, int(image.bitmap->bytesPerRow()));
        cairo_save(cr);
        cairo_rectangle(cr, image.rect.minX(), image.rect.minY(), image.rect.width(), image.rect.height());
        cairo_clip(cr);
        cairo_translate(cr, image.rect.minX(), image.rect.minY());
        cairo_scale(cr, image.rect.width() / image.bitmap->width, image.rect.height() / image.bitmap->height);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), image.filtering == PDFImageFiltering::nearest
                                                           ? CAIRO_FILTER_NEAREST
                                                           : CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(source);
    }
    for (const Fill& f : marks) fill(cr, f);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace quillar
