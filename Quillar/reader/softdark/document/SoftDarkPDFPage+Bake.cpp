// The page bake: one rectangle of the page drawn on white, made dark, with the regions that hold pictures or coloured
// drawings given back their own colours, dimmed. The regions come from the content stream (once per page) and, for a
// page whose content is one full-page picture, from a scan of a drawing of the page (once per page too).
//
// Spaces: the scanners speak raw PDF user space (page space); the bake works in display space (the page as shown,
// rotation applied, y down) and in the pixels of its bitmap. PDFPageGeometry converts page space to display space in
// one step, and raster results come back through the same maps. The region caches keep page space.
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"

#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/scanners/SoftDarkPDFRasterRegionScanner.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quillar {

namespace {

using platform::Bitmap;
using Region = SoftDarkPDFContentRegionScanner::Region;
using Clock = std::chrono::steady_clock;

constexpr double regionOutset = 0.5;
// A drawing this large is the page's background and turns dark like paper.
constexpr double backgroundSide = 0.9, backgroundArea = 0.92;
// A picture this large is the page itself (a scan): only the pictures inside it are kept.
constexpr double fullPageSide = 0.98, fullPageArea = 0.96;
// The raster scan's own drawing: about this many pixels, at scale 1 to 2.
constexpr double rasterPixelBudget = 4'000'000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool isFinite(const Rect& r) {
    return !r.isNull() && std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

bool covers(const Rect& r, const Size& page, double side, double area) {
    return r.width() >= side * page.width && r.height() >= side * page.height &&
           r.width() * r.height() >= area * page.width * page.height;
}

// Whether the text holds anything but white space and line breaks.
bool hasVisibleText(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return !u_isUWhiteSpace(c); });
}

// Raster scanner results (y up inside the scanned rectangle) as display rectangles.
std::vector<Rect> scanForPictures(const SoftDarkBitmapView& bitmap, const Rect& displayRect, double scale) {
    const double height = bitmap.height / scale;
    std::vector<Rect> found =
        SoftDarkPDFRasterRegionScanner::regions(bitmap, Rect(0, 0, bitmap.width / scale, height), scale);
    for (Rect& r : found) r = Rect(displayRect.minX() + r.minX(), displayRect.minY() + height - r.maxY(), r.width(), r.height());
    return found;
}

}  // namespace

std::optional<std::vector<Region>> SoftDarkPDFPage::cachedRegions() {
    std::lock_guard guard(cacheLock_);
    if (cachedRegionsGeneration_ != 0) {
        cachedRegions_.reset();
        cachedRegionsGeneration_ = 0;
    }
    return cachedRegions_;
}

void SoftDarkPDFPage::setCachedRegions(std::vector<Region> regions) {
    std::lock_guard guard(cacheLock_);
    cachedRegions_ = std::move(regions);
    cachedRegionsGeneration_ = 0;
}

std::optional<Bitmap> SoftDarkPDFPage::drawPageContent(const Rect& displayRect, double scale) const {
    // The document's own lock serialises the drawing with everything else done on it.
    return page_.render(displayRect, scale, platform::PDFRenderAnnotations::none);
}

SoftDarkPDFPage::ContentRegions SoftDarkPDFPage::contentRegions() {
    std::optional<std::vector<Region>> regions = cachedRegions();
    if (!regions) {
        std::vector<Region> scanned;
        // A page the content parser cannot read has no regions: it bakes fully dark.
        page_.withContentPage([&](const platform::PDFContentPage& page) { scanned = SoftDarkPDFContentRegionScanner::regions(page); });
        setCachedRegions(scanned);
        regions = std::move(scanned);
    }
    ContentRegions result;
    if (regions->empty()) return result;
    const platform::PDFPageGeometry geometry = page_.geometry();
    const Size page = geometry.displaySize();
    for (const Region& region : *regions) {
        const Rect r = geometry.displayRect(region.rect).insetBy(-regionOutset, -regionOutset);
        if (!isFinite(r) || !(r.width() > 0) || !(r.height() > 0)) continue;
        if (region.kind == SoftDarkPDFContentRegionScanner::RegionKind::graphic) {
            if (covers(r, page, backgroundSide, backgroundArea)) continue;
        } else if (covers(r, page, fullPageSide, fullPageArea)) {
            result.droppedFullPageImage = true;
            continue;
        }
        result.rects.push_back(r);
    }
    return result;
}

std::vector<Rect> SoftDarkPDFPage::rasterRegions(const std::optional<RasterCandidate>& candidate) {
    {
        std::lock_guard guard(cacheLock_);
        if (cachedRasterRegionsGeneration_ != 0) {
            cachedRasterRegions_.reset();
            cachedRasterRegionsGeneration_ = 0;
        }
        if (cachedRasterRegions_) {
            const platform::PDFPageGeometry geometry = page_.geometry();
            std::vector<Rect> display;
            for (const Rect& r : *cachedRasterRegions_) display.push_back(geometry.displayRect(r));
            return display;
        }
    }
    const Rect pageRect = page_.geometry().displayBounds();
    const double area = pageRect.width() * pageRect.height();
    const double scale = area > 0 ? std::clamp(std::sqrt(rasterPixelBudget / area), 1.0, 2.0) : 2.0;

    std::optional<std::vector<Rect>> found;
    if (candidate && scale <= candidate->scale + 0.01 &&
        candidate->displayRect.contains(pageRect.insetBy(regionOutset, regionOutset))) {
        found = scanForPictures(candidate->bitmap, candidate->displayRect, candidate->scale);
    } else {
        found = renderForRasterScan(pageRect, scale);
    }
    // A drawing that failed is not remembered, so that a later bake tries again.
    if (!found) return {};

    const platform::PDFPageGeometry geometry = page_.geometry();
    std::vector<Rect> inPageSpace;
    for (const Rect& r : *found) inPageSpace.push_back(geometry.pageRect(r));
    {
        std::lock_guard guard(cacheLock_);
        // The first list stored wins; both would be the same.
        if (cachedRasterRegions_ && cachedRasterRegionsGeneration_ == 0) {
            inPageSpace = *cachedRasterRegions_;
        } else {
            cachedRasterRegions_ = inPageSpace;
            cachedRasterRegionsGeneration_ = 0;
        }
    }
    std::vector<Rect> display;
    for (const Rect& r : inPageSpace) display.push_back(geometry.displayRect(r));
    return display;
}

std::optional<std::vector<Rect>> SoftDarkPDFPage::renderForRasterScan(const Rect& displayRect, double scale) const {
    SoftDarkPDF::BakingScope baking;
    std::optional<Bitmap> drawn = drawPageContent(displayRect, scale);
    if (!drawn) return std::nullopt;
    return scanForPictures(softDarkView(*drawn), displayRect.standardized(), scale);
}

SoftDarkPDFPage::BakeResult SoftDarkPDFPage::bakeBitmap(const Rect& displayRect, double scale, BakeTimings* timings) {
    BakeTimings spent;
    struct Report {
        BakeTimings& spent;
        BakeTimings* out;
        ~Report() {
            if (out) *out = spent;
        }
    } report{spent, timings};

    const auto document = document_.lock();
    if (!document || !document->indexOf(*this)) return {};
    if (!std::isfinite(scale) || !(scale > 0) || displayRect.isNull() || !isFinite(displayRect)) return {};
    const Rect rect = displayRect.standardized();
    // The pixel size, worked out in floating point and checked before it becomes a size.
    const double width = std::ceil(SoftDarkTransform::clampedPixels(rect.width() * scale));
    const double height = std::ceil(SoftDarkTransform::clampedPixels(rect.height() * scale));
    if (!(width > 0 && height > 0)) return {};

    // Cleared on every way out.
    SoftDarkPDF::BakingScope baking;
    BakeResult result;
    result.cacheable = true;

    auto started = Clock::now();
    std::optional<Bitmap> bitmap = drawPageContent(rect, scale);
    spent.renderMs = millisecondsSince(started);
    if (!bitmap || bitmap->format != Bitmap::Format::bgrx8) return {};
    const SoftDarkMutableBitmapView view = softDarkMutableView(*bitmap);

    const platform::PDFPageGeometry geometry = page_.geometry();
    const Rect page = geometry.displayBounds();
    const Size pageSize = geometry.displaySize();
    const bool fullPage = rect.insetBy(-regionOutset, -regionOutset).contains(page);
    if (fullPage && SoftDarkPDF::isBitmapBlank(SoftDarkBitmapView{view.data, view.stride, view.width, view.height})) {
        // A page with text that came out blank failed to draw; a blank page without text is fine but not kept.
        std::shared_ptr<const platform::PDFPageText> text;
        try {
            text = document->pdf().pageText(page_.index());
        } catch (const std::exception&) {
        }
        if (text && hasVisibleText(text->characters)) return {};
        result.cacheable = false;
    }

    started = Clock::now();
    std::vector<Rect> preserved;
    const ContentRegions content = contentRegions();
    for (const Rect& region : content.rects) {
        const Rect kept = region.intersection(rect);
        if (!kept.isNull() && !kept.isEmpty()) preserved.push_back(kept);
    }
    spent.contentScanMs = millisecondsSince(started);

    if (content.droppedFullPageImage) {
        started = Clock::now();
        const RasterCandidate candidate{SoftDarkBitmapView{view.data, view.stride, view.width, view.height}, rect, scale};
        for (const Rect& region : rasterRegions(candidate)) {
            if (covers(region, pageSize, fullPageSide, fullPageArea)) continue;
            const Rect kept = region.intersection(rect);
            if (!kept.isNull() && !kept.isEmpty()) preserved.push_back(kept);
        }
        spent.rasterScanMs = millisecondsSince(started);
    }

    started = Clock::now();
    std::vector<SoftDarkTransform::PixelRect> kept;
    for (const Rect& r : preserved) {
        const Rect pixels((r.minX() - rect.minX()) * scale, (r.minY() - rect.minY()) * scale, r.width() * scale,
                          r.height() * scale);
        if (auto p = SoftDarkTransform::pixelRect(pixels, view.width, view.height)) kept.push_back(*p);
    }
    SoftDarkTransform::apply(view, kept);
    spent.transformMs = millisecondsSince(started);

    result.image = std::make_shared<const Bitmap>(std::move(*bitmap));
    return result;
}

}  // namespace quillar
