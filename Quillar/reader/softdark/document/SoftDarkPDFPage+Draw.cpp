// One soft-dark draw of a page: what to show of it now. A cached image good enough for the screen's scale is shown
// at once; otherwise the dark paper is laid first, then a full-page image (cached, a fresh bake, or something
// provisional while a background bake runs) or, past the full-page pixel limit, a bake of the visible tile; a failed
// bake falls back to the cropped proxy, a bake at low resolution, and at last the paper alone. The file's own
// highlight and underline marks are painted over whatever image is shown (the app's marks are the pane's own nodes).
//
// It runs on render workers. While the user zooms or selects any cached image will do; while scrolling or right
// after a scale change, and on the main thread in the first second after a document install, no full page is baked
// here if anything can be shown: the bake goes to the background queue.
#include <algorithm>
#include <cmath>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/marks/SoftDarkEmbeddedMarkup.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

using Source = SoftDarkPageDrawList::Source;
using Entry = SoftDarkPageImageCache::Entry;

constexpr double tilePixelBudget = 4'000'000;
constexpr double markAreaFraction = 0.05;
constexpr double highlightAlpha = 0.4;

platform::RGBAColor paper() { return platform::RGBAColor::white(SoftDarkPDF::paperLevel); }

double area(const Rect& r) { return r.width() * r.height(); }

bool hasSides(const Rect& r) { return !r.isNull() && r.width() > 0 && r.height() > 0; }

}  // namespace

double SoftDarkPDFPage::clampedDeviceScale(double deviceScale) {
    if (std::isnan(deviceScale)) return 1;
    return std::clamp(deviceScale, 1.0, 48.0);
}

double SoftDarkPDFPage::fullPageScale(double clampedScale) {
    if (clampedScale <= 1) return 1;
    return std::round(std::min(clampedScale, 5.0) * 100) / 100;
}

void SoftDarkPDFPage::blit(SoftDarkPageDrawList& list, std::shared_ptr<const platform::Bitmap> image, const Rect& rect,
                           double scale, double deviceScale, Source source) {
    // Drawn at its own pixel density, an image is laid pixel for pixel.
    const bool oneToOne = scale > 0 && deviceScale > 0 && std::abs(scale / deviceScale - 1) < scaleTolerance;
    list.images.push_back({std::move(image), rect, scale, oneToOne ? PDFImageFiltering::nearest : PDFImageFiltering::linear});
    list.source = source;

    const platform::PDFPageGeometry geometry = page_.geometry();
    const Rect inPageSpace = geometry.pageRect(rect);
    std::vector<SoftDarkEmbeddedMarkup::Mark> marks;
    {
        std::lock_guard guard(SoftDarkPDF::renderLock());
        for (const platform::PDFFileAnnotation& annotation : page_.fileAnnotations()) {
            if (!annotation.rect.intersects(inPageSpace)) continue;
            if (auto mark = SoftDarkEmbeddedMarkup::mark(annotation)) marks.push_back(std::move(*mark));
        }
    }
    // A quad larger than this is no text line (a stray mark over the page); without a page size there is no limit.
    const double pageArea = displaySize_.width * displaySize_.height;
    const double limit = pageArea > 0 ? markAreaFraction * pageArea : INFINITY;
    for (const SoftDarkEmbeddedMarkup::Mark& mark : marks) {
        for (const Rect& q : mark.quads) {
            if (!q.intersects(inPageSpace) || area(q) > limit) continue;
            Rect fill;
            platform::RGBAColor color{mark.rgb.red, mark.rgb.green, mark.rgb.blue, 1};
            bool antialiased = true;
            if (mark.kind == SoftDarkEmbeddedMarkup::Mark::Kind::underline) {
                const double thickness = std::clamp(0.25 * q.height(), 0.625, 2.0);
                fill = Rect(q.minX(), q.minY() + 0.15 * q.height(), std::max(q.width(), 1.0), thickness);
                antialiased = false;
            } else {
                const double trim = std::min(std::max(0.5 * q.height() - 1, 0.0), 0.18 * q.height());
                fill = q.insetBy(0, trim);
                color.alpha = highlightAlpha;
            }
            list.marks.push_back({geometry.displayRect(fill), color, antialiased});
        }
    }
    postDidBlit();
}

SoftDarkPageDrawList SoftDarkPDFPage::drawSoftDark(const Rect& visibleRect, double deviceScale) {
    SoftDarkPageDrawList list;
    const Rect page = wholePageRect();
    if (!(page.width() > 0 && page.height() > 0)) return list;
    const double d = deviceScale;

    if (!SoftDarkPDF::isEnabledHere()) {
        const Rect visible = visibleRect.intersection(page);
        if (!hasSides(visible)) return list;
        const double s = clampedDeviceScale(deviceScale);
        if (auto light = forwardDrawToPDFKit(visible, s)) {
            const Rect target(visible.minX(), visible.minY(), light->width / s, light->height / s);
            list.images.push_back({std::make_shared<const platform::Bitmap>(std::move(*light)), target, s,
                                   PDFImageFiltering::nearest});
            list.source = Source::light;
        }
        return list;
    }

    const double s = clampedDeviceScale(deviceScale);
    const std::string token = cacheToken();
    SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
    const bool zooming = SoftDarkPDF::zoomActive();
    const bool selecting = SoftDarkPDF::selectionActive();

    // A cached image first.
    const std::optional<Entry> cached = cache.entry(token);
    if (zooming || selecting) {
        if (cached) {
            blit(list, cached->image, page, cached->scale, d, Source::cachedImage);
            return list;
        }
        if (auto proxy = cache.proxyImage(token)) {
            blit(list, std::move(proxy), page, 0, d, Source::proxy);
            return list;
        }
    } else if (cached && cached->scale >= s - scaleTolerance) {
        blit(list, cached->image, page, cached->scale, d, Source::cachedImage);
        return list;
    }

    // The dark paper under whatever comes.
    const Rect visible = visibleRect.intersection(page);
    if (visible.isNull() || visible.width() <= 0.5 || visible.height() <= 0.5) return list;
    list.placeholders.push_back({visible, paper(), true});

    const double f = fullPageScale(s);
    const double fw = f * page.width(), fh = f * page.height();
    if (s <= 5 && fw > 0 && fh > 0 && fw * fh <= fullPagePixelLimit) {
        const std::optional<Entry> valid = cache.entry(token);
        if (valid && valid->scale >= f - scaleTolerance) {
            blit(list, valid->image, page, valid->scale, d, Source::cachedImage);
            return list;
        }
        const std::optional<Entry>& smaller = valid;  // a valid entry here is below the full-page scale
        const bool busy = !zooming && (SoftDarkPDF::scrollingRecently() || SoftDarkPDF::scaleChangedRecently());
        if (busy && !selecting) {
            if (smaller) {
                blit(list, smaller->image, page, smaller->scale, d, Source::cachedImage);
                scheduleFullPageBake(0, f);
                return list;
            }
            if (auto proxy = cache.proxyImage(token)) {
                blit(list, std::move(proxy), page, 0, d, Source::proxy);
                scheduleFullPageBake(0, f);
                return list;
            }
        } else if (selecting) {
            if (auto proxy = cache.proxyImage(token)) {
                blit(list, std::move(proxy), page, 0, d, Source::proxy);
                return list;
            }
        }

        // The main thread bakes no full page in the first second after an install, unless a background bake of it
        // failed.
        if (MainQueue::shared().isCurrent() && SoftDarkPDF::documentInstalledRecently() && !offMainBakeFailed()) {
            if (const auto any = cache.entry(token))
                blit(list, any->image, page, any->scale, d, Source::cachedImage);
            else if (auto proxy = cache.proxyImage(token))
                blit(list, std::move(proxy), page, 0, d, Source::proxy);
            scheduleFullPageBake(0, f);
            return list;
        }

        const std::uint64_t generation = cache.generation();
        const BakeResult baked = bakeBitmap(page, f);
        if (baked.image && baked.cacheable) {
            cache.storeImage(token, baked.image, f, generation, SoftDarkPageImageCache::Replace::unlessSharper);
            cache.storeProxy(SoftDarkPDF::makeProxyImage(baked.image), token, generation);
        }
        if (baked.image) {
            blit(list, baked.image, page, f, d, Source::bake);
            return list;
        }
        drawFallback(list, page, page, d);
        return list;
    }

    // Tiles: the visible part and two device pixels around it, held to about tilePixelBudget pixels while the scale
    // allows.
    const Rect tile = visible.insetBy(-2 / s, -2 / s).intersection(page);
    if (!hasSides(tile)) return list;
    double t = s;
    if (s * s * area(tile) > tilePixelBudget) t = std::max(std::sqrt(tilePixelBudget / area(tile)), 1.0);
    const BakeResult baked = bakeBitmap(tile, t);
    if (baked.image) {
        blit(list, baked.image, tile, t, d, Source::tile);
        return list;
    }
    drawFallback(list, tile, page, d);
    return list;
}

void SoftDarkPDFPage::drawFallback(SoftDarkPageDrawList& list, const Rect& rect, const Rect& page, double deviceScale) {
    if (auto proxy = SoftDarkPageImageCache::shared().proxyImage(cacheToken())) {
        if (auto part = SoftDarkPDF::crop(proxy, page, rect)) {
            blit(list, part->image, part->rect, 0, deviceScale, Source::croppedProxy);
            return;
        }
    }
    if (area(rect) > 0) {
        const double rescueScale = std::clamp(std::sqrt(tilePixelBudget / area(rect)), 0.25, 2.0);
        const BakeResult rescued = bakeBitmap(rect, rescueScale);
        if (rescued.image) {
            blit(list, rescued.image, rect, 0, deviceScale, Source::rescue);
            return;
        }
    }
    list.placeholders.push_back({rect, paper(), true});
}

}  // namespace quillar
