// The page's drawing entry points: the draw, the forward to the page layer's own drawing, and page images.
#include <algorithm>
#include <cmath>

#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

using platform::Bitmap;

Bitmap filled(int width, int height, std::uint8_t level) {
    Bitmap bitmap;
    bitmap.format = Bitmap::Format::bgrx8;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(bitmap.bytesPerRow() * static_cast<std::size_t>(height), level);
    return bitmap;
}

std::uint8_t byteLevel(double level) { return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0, 1.0) * 255)); }

// Stretches a bgrx8 bitmap over another, bilinearly (pixel centres aligned).
void stretch(const Bitmap& from, Bitmap& to) {
    if (from.width <= 0 || from.height <= 0) return;
    const double sx = double(from.width) / to.width, sy = double(from.height) / to.height;
    for (int y = 0; y < to.height; ++y) {
        const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(from.height - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, from.height - 1);
        const double wy = fy - y0;
        const std::uint8_t* r0 = from.row(y0);
        const std::uint8_t* r1 = from.row(y1);
        std::uint8_t* out = to.row(y);
        for (int x = 0; x < to.width; ++x) {
            const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(from.width - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, from.width - 1);
            const double wx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                const double top = r0[x0 * 4 + c] * (1 - wx) + r0[x1 * 4 + c] * wx;
                const double bottom = r1[x0 * 4 + c] * (1 - wx) + r1[x1 * 4 + c] * wx;
                out[x * 4 + c] = static_cast<std::uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
}

}  // namespace

std::optional<Bitmap> SoftDarkPDFPage::draw(const Rect& displayRect, double scale, std::stop_token stop) {
    if (SoftDarkPDF::isEnabledHere() && !SoftDarkPDF::isBakingPageBitmap() && !SoftDarkPDF::isForwardingToPDFKit()) {
        if (!std::isfinite(scale) || scale <= 0 || displayRect.isNull()) return std::nullopt;
        return drawSoftDark(displayRect, scale).rendered(displayRect, scale, SoftDarkPDF::pageBackgroundColor());
    }
    return page_.render(displayRect, scale, platform::PDFRenderAnnotations::shown, std::move(stop));
}

std::optional<Bitmap> SoftDarkPDFPage::forwardDrawToPDFKit(const Rect& displayRect, double scale,
                                                           std::stop_token stop) const {
    SoftDarkPDF::ForwardingScope forwarding;
    return page_.render(displayRect, scale, platform::PDFRenderAnnotations::shown, std::move(stop));
}

Bitmap SoftDarkPDFPage::renderImage(Size pixelSize) {
    const Size bounds = displaySize_;
    if (!(bounds.width > 0 && bounds.height > 0 && pixelSize.width > 0 && pixelSize.height > 0)) return {};
    const auto width = Bitmap::side(pixelSize.width), height = Bitmap::side(pixelSize.height);
    if (!width || !height || double(*width) * *height > platform::PDFPage::maximumRenderPixels) return {};

    const bool dark = SoftDarkPDF::isEnabledHere() && !SoftDarkPDF::isBakingPageBitmap();
    if (dark) {
        Bitmap image = filled(*width, *height, byteLevel(SoftDarkPDF::paperLevel));
        SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
        const std::string token = cacheToken();
        std::shared_ptr<const Bitmap> source;
        if (auto entry = cache.entry(token)) source = entry->image;
        if (!source) source = cache.proxyImage(token);
        if (!source) {
            const double scale = std::clamp(std::max(*width / bounds.width, *height / bounds.height), 0.2, 5.0);
            const BakeResult baked = bakeBitmap(wholePageRect(), scale);
            if (baked.image && baked.cacheable && !cache.proxyImage(token))
                cache.storeProxy(SoftDarkPDF::makeProxyImage(baked.image), token, cache.generation());
            source = baked.image;
        }
        if (source && source->format == Bitmap::Format::bgrx8) {
            if (source->width == *width && source->height == *height)
                image = *source;
            else
                stretch(*source, image);
        }
        return image;
    }
    Bitmap image = filled(*width, *height, 255);
    // Drawn at the larger of the two stretches, then fitted to the size.
    const double scale = std::max(*width / bounds.width, *height / bounds.height);
    if (auto drawn = forwardDrawToPDFKit(Rect(0, 0, bounds.width, bounds.height), scale)) {
        if (drawn->width == *width && drawn->height == *height)
            image = std::move(*drawn);
        else
            stretch(*drawn, image);
    }
    return image;
}

}  // namespace quillar
