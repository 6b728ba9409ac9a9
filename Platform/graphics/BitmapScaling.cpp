#include "Platform/graphics/BitmapScaling.h"

#include <cairo.h>

#include <cstring>

namespace quillar::platform {

std::optional<Bitmap> scaledBitmap(const Bitmap& source, int width, int height) {
    if (source.format != Bitmap::Format::bgrx8 || source.width <= 0 || source.height <= 0) return std::nullopt;
    if (width < 1 || height < 1 || width > Bitmap::maximumSide || height > Bitmap::maximumSide) return std::nullopt;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, source.width) != int(source.bytesPerRow()) ||
        source.pixels.size() < source.bytesPerRow() * std::size_t(source.height))
        return std::nullopt;

    Bitmap result;
    result.format = Bitmap::Format::bgrx8;
    result.width = width;
    result.height = height;
    result.pixels.assign(result.bytesPerRow() * std::size_t(height), 0);

    // cairo only reads the source surface.
    cairo_surface_t* from = cairo_image_surface_create_for_data(const_cast<unsigned char*>(source.pixels.data()),
                                                                CAIRO_FORMAT_RGB24, source.width, source.height,
                                                                int(source.bytesPerRow()));
    cairo_surface_t* to = cairo_image_surface_create_for_data(result.pixels.data(), CAIRO_FORMAT_RGB24, width, height,
                                                              int(result.bytesPerRow()));
    bool drawn = cairo_surface_status(from) == CAIRO_STATUS_SUCCESS && cairo_surface_status(to) == CAIRO_STATUS_SUCCESS;
    if (drawn) {
        cairo_t* cr = cairo_create(to);
        cairo_scale(cr, double(width) / source.width, double(height) / source.height);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Edge pixels are repeated outwards, so that the border is not blended with black.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(to);
    }
    cairo_surface_destroy(from);
    cairo_surface_destroy(to);
    if (!drawn) return std::nullopt;
    return result;
}

std::optional<Bitmap> croppedBitmap(const Bitmap& source, int x, int y, int width, int height) {
    if (width < 1 || height < 1 || x < 0 || y < 0 || x > source.width - width || y > source.height - height)
        return std::nullopt;
    if (source.pixels.size() < source.bytesPerRow() * std::size_t(source.height)) return std::nullopt;
    Bitmap result;
    result.format = source.format;
    result.width = width;
    result.height = height;
    result.pixels.resize(result.bytesPerRow() * std::size_t(height));
    const std::size_t offset = std::size_t(x) * source.bytesPerPixel();
    for (int row = 0; row < height; ++row)
        std::memcpy(result.row(row), source.row(y + row) + offset, result.bytesPerRow());
    return result;
}

}  // namespace quillar::platform
