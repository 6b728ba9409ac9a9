#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageHandle.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

namespace quillar::platform {

namespace {

bool isDrawable(double scale, int width, int height) {
    return std::isfinite(scale) && scale > 0 && width > 0 && height > 0 && width <= Bitmap::maximumSide &&
           height <= Bitmap::maximumSide;
}

std::uint8_t red(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 16); }
std::uint8_t green(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 8); }
std::uint8_t blue(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel); }
std::uint8_t greyOf(std::uint32_t pixel) {
    return static_cast<std::uint8_t>((77 * red(pixel) + 150 * green(pixel) + 29 * blue(pixel) + 128) >> 8);
}

// Rows [first, end) of a surface.
struct RowSpan {
    int first = 0;
    int end = 0;
};

// An image surface to draw a page on, released at the end of the scope. It is white where it will be read: all of
// it, or only the given rows, so that memory for rows nothing is drawn on is never touched.
class Canvas {
public:
    Canvas(int width, int height) : Canvas(width, height, {{0, height}}) {}
    Canvas(int width, int height, const std::vector<RowSpan>& whiteRows)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
        context_ = cairo_create(surface_);
        cairo_save(context_);
        cairo_set_source_rgb(context_, 1, 1, 1);
        for (const RowSpan& rows : whiteRows) cairo_rectangle(context_, 0, rows.first, width, rows.end - rows.first);
        cairo_fill(context_);
        cairo_restore(context_);
    }
    ~Canvas() {
        if (context_) cairo_destroy(context_);
        cairo_surface_destroy(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool isUsable() const { return context_ && cairo_status(context_) == CAIRO_STATUS_SUCCESS; }
    cairo_t* context() const { return context_; }

    // Draws the page (its crop box, y down from its top left corner, in points) through the current transform.
    bool draw(PopplerPage* page) {
        if (!isUsable()) return false;
        poppler_page_render(page, context_);
        cairo_surface_flush(surface_);
        return isUsable();
    }

    // The surface's pixels, each turned into `bytesPerPixel` bytes by `convert`.
    template <typename Convert>
    Bitmap bitmap(Bitmap::Format format, Convert convert) const {
        Bitmap result;
        result.format = format;
        result.width = cairo_image_surface_get_width(surface_);
        result.height = cairo_image_surface_get_height(surface_);
        result.pixels.resize(result.bytesPerRow() * static_cast<std::size_t>(result.height));
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        int stride = cairo_image_surface_get_stride(surface_);
        for (int y = 0; y < result.height; ++y) {
            const unsigned char* source = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            std::uint8_t* target = result.row(y);
            for (int x = 0; x < result.width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, source + 4 * x, 4);
                convert(pixel, target + x * result.bytesPerPixel());
            }
        }
        return result;
    }

    // Writes the surface's rows in `rows` into the rows of `target` that hold the same place, a grey byte a
    // pixel and `target` rows apart; white pixels, most of a page, eight at a time.
    void copyGreyRows(const std::vector<RowSpan>& rows, std::uint8_t* target) const {
        for (const RowSpan& span : rows)
            for (int y = span.first; y < span.end; ++y) copyGreyRow(y, target + static_cast<std::size_t>(y) * width());
    }

private:
    int width() const { return cairo_image_surface_get_width(surface_); }

    void copyGreyRow(int y, std::uint8_t* target) const {
        const int width = this->width();
        const unsigned char* source = cairo_image_surface_get_data(surface_) +
                                      static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface_);
        int x = 0;
        // Two pixels a word: eight are white when the colour bytes of all four words are (the fourth byte of a
        // pixel is unused).
        constexpr std::uint64_t colourBytes = 0x00FFFFFF00FFFFFFull;
        for (; x + 8 <= width; x += 8) {
            std::uint64_t words[4];
            std::memcpy(words, source + 4 * x, sizeof words);
            if ((words[0] & words[1] & words[2] & words[3] & colourBytes) == colourBytes) {
                std::memset(target + x, 255, 8);
                continue;
            }
            std::uint32_t pixels[8];
            std::memcpy(pixels, words, sizeof pixels);
            for (int k = 0; k < 8; ++k) target[x + k] = greyOf(pixels[k]);
        }
        for (; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, source + 4 * x, 4);
            target[x] = greyOf(pixel);
        }
    }

    cairo_surface_t* surface_;
    cairo_t* context_ = nullptr;
};

// The device-space rectangle of a page-space rectangle; rectangles far off the bitmap are clamped so that the path
// stays within what the rasteriser can hold. None for a rectangle with no area or a coordinate that is not finite.
std::optional<Rect> deviceClipRect(const Rect& rect, const Rect& media, double scale, int width, int height) {
    if (rect.isNull()) return std::nullopt;
    double values[] = {rect.minX(), rect.maxX(), rect.minY(), rect.maxY()};
    for (double v : values) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    auto clampX = [&](double v) { return std::clamp(v, -1.0, width + 1.0); };
    auto clampY = [&](double v) { return std::clamp(v, -1.0, height + 1.0); };
    double left = clampX(scale * (rect.minX() - media.minX())), right = clampX(scale * (rect.maxX() - media.minX()));
    double top = clampY(height - scale * (rect.maxY() - media.minY()));
    double bottom = clampY(height - scale * (rect.minY() - media.minY()));
    if (!(right > left && bottom > top)) return std::nullopt;
    return Rect(left, top, right - left, bottom - top);
}

// The bitmap rows the clip rectangles touch, in order and apart; none when they touch none.
std::vector<RowSpan> touchedRows(const std::vector<Rect>& deviceClips, int height) {
    std::vector<RowSpan> spans;
    for (const Rect& clip : deviceClips) {
        const int first = std::clamp(static_cast<int>(std::floor(clip.minY())), 0, height);
        const int end = std::clamp(static_cast<int>(std::ceil(clip.maxY())), 0, height);
        if (first < end) spans.push_back({first, end});
    }
    std::sort(spans.begin(), spans.end(), [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
    std::vector<RowSpan> merged;
    for (const RowSpan& span : spans) {
        if (!merged.empty() && span.first <= merged.back().end) merged.back().end = std::max(merged.back().end, span.end);
        else merged.push_back(span);
    }
    return merged;
}

// The spans moved up by `rows`.
std::vector<RowSpan> shiftedRows(std::vector<RowSpan> spans, int rows) {
    for (RowSpan& span : spans) {
        span.first -= rows;
        span.end -= rows;
    }
    return spans;
}

}  // namespace

std::optional<Bitmap> PDFPage::renderGrey(double scale, int width, int height, const std::vector<Rect>& clipRects) const {
    auto drawn = renderGreyRows(scale, width, height, clipRects);
    if (!drawn) return std::nullopt;
    Bitmap result;
    result.format = Bitmap::Format::grey8;
    result.width = width;
    result.height = height;
    result.pixels.assign(result.bytesPerRow() * static_cast<std::size_t>(height), 255);
    std::copy(drawn->rows.pixels.begin(), drawn->rows.pixels.end(), result.row(drawn->firstRow));
    return result;
}

std::optional<PDFPage::GreyRows> PDFPage::renderGreyRows(double scale, int width, int height,
                                                         const std::vector<Rect>& clipRects) const {
    if (!isDrawable(scale, width, height)) return std::nullopt;
    std::lock_guard guard(document_->lock);
    if (pageRotation(*document_, index_) != 0) return std::nullopt;
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return std::nullopt;
    Rect media = pageMediaBox(*document_, page.get(), index_);
    Rect crop = popplerCropBox(page.get());
    if (media.isNull() || crop.isNull()) return std::nullopt;

    std::vector<Rect> deviceClips;
    for (const Rect& rect : clipRects)
        if (auto clip = deviceClipRect(rect, media, scale, width, height)) deviceClips.push_back(*clip);
    // Nothing is drawn outside the clips, so only the rows they touch are drawn, on a canvas that holds the first
    // to the last of them and is white on just those rows; the rows between stay white. The canvas is the bitmap
    // moved by whole rows, so every pixel comes out as it would on a canvas of the whole page.
    const auto touched = touchedRows(deviceClips, height);
    GreyRows result;
    result.rows.format = Bitmap::Format::grey8;
    result.rows.width = width;
    if (touched.empty()) return result;
    result.firstRow = touched.front().first;
    result.rows.height = touched.back().end - result.firstRow;
    result.rows.pixels.assign(result.rows.bytesPerRow() * static_cast<std::size_t>(result.rows.height), 255);

    const auto canvasRows = shiftedRows(touched, result.firstRow);
    Canvas canvas(width, result.rows.height, canvasRows);
    if (!canvas.isUsable()) return std::nullopt;
    cairo_t* context = canvas.context();
    cairo_translate(context, 0, -result.firstRow);
    cairo_new_path(context);
    for (const Rect& clip : deviceClips) cairo_rectangle(context, clip.minX(), clip.minY(), clip.width(), clip.height());
    cairo_clip(context);
    // poppler draws the crop box from its top left corner; the bitmap shows the media box from its top left.
    cairo_translate(context, scale * (crop.minX() - media.minX()), height - scale * (crop.maxY() - media.minY()));
    cairo_scale(context, scale, scale);
    if (!canvas.draw(page.get())) return std::nullopt;
    canvas.copyGreyRows(canvasRows, result.rows.pixels.data());
    return result;
}

std::optional<Bitmap> PDFPage::renderRGB(double scale, int width, int height) const {
    if (!isDrawable(scale, width, height)) return std::nullopt;
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return std::nullopt;
    Canvas canvas(width, height);
    if (!canvas.isUsable()) return std::nullopt;
    cairo_scale(canvas.context(), scale, scale);
    if (!canvas.draw(page.get())) return std::nullopt;
    return canvas.bitmap(Bitmap::Format::rgb8, [](std::uint32_t pixel, std::uint8_t* out) {
        out[0] = red(pixel);
        out[1] = green(pixel);
        out[2] = blue(pixel);
    });
}

// Bitmap::Format::bgrx8 names bytes; cairo's RGB24 pixel is a native 32-bit word, which is those bytes only here.
static_assert(std::endian::native == std::endian::little, "bgrx8 bitmaps are drawn by cairo in place");

std::optional<Bitmap> PDFPage::render(const Rect& displayRect, double scale, PDFRenderAnnotations annotations,
                                      std::stop_token stop) const {
    if (stop.stop_requested()) return std::nullopt;
    if (!std::isfinite(scale) || scale <= 0 || displayRect.isNull()) return std::nullopt;
    const Rect rect = displayRect.standardized();
    if (!std::isfinite(rect.minX()) || !std::isfinite(rect.minY()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return std::nullopt;
    // Sizes are worked out in double and checked before they become integers.
    const double width = std::ceil(rect.width() * scale), height = std::ceil(rect.height() * scale);
    if (!(width > 0 && height > 0 && width <= Bitmap::maximumSide && height <= Bitmap::maximumSide) ||
        width * height > maximumRenderPixels)
        return std::nullopt;

    Bitmap bitmap;
    bitmap.format = Bitmap::Format::bgrx8;
    bitmap.width = static_cast<int>(width);
    bitmap.height = static_cast<int>(height);
    bitmap.pixels.assign(bitmap.bytesPerRow() * static_cast<std::size_t>(bitmap.height), 0xFF);
    if (cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, bitmap.width) != static_cast<int>(bitmap.bytesPerRow()))
        return std::nullopt;

    std::lock_guard guard(document_->lock);
    if (stop.stop_requested()) return std::nullopt;
    PDFPageHandle page(*document_, index_);
    if (!page.get()) return std::nullopt;
    if (annotations == PDFRenderAnnotations::shown) applyHiddenAnnotations(*document_, page.get(), index_);

    cairo_surface_t* surface = cairo_image_surface_create_for_data(bitmap.pixels.data(), CAIRO_FORMAT_RGB24, bitmap.width,
                                                                   bitmap.height, static_cast<int>(bitmap.bytesPerRow()));
    cairo_t* context = cairo_create(surface);
    bool drawn = cairo_status(context) == CAIRO_STATUS_SUCCESS;
    if (drawn) {
        // poppler draws the page as shown from the crop box's top left corner, in points.
        cairo_scale(context, scale, scale);
        cairo_translate(context, -rect.minX(), -rect.minY());
        if (annotations == PDFRenderAnnotations::shown) poppler_page_render(page.get(), context);
        else poppler_page_render_for_printing_with_options(page.get(), context, POPPLER_PRINT_DOCUMENT);
        cairo_surface_flush(surface);
        drawn = cairo_status(context) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    if (!drawn) return std::nullopt;
    return bitmap;
}

}  // namespace quillar::platform
