#include "Quillar/reader/softdark/document/SoftDarkPageRenderSource.h"

#include <cairo.h>

#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"

namespace quillar {

namespace {

using Source = SoftDarkPageDrawList::Source;

// Whether nothing sharper is to come for the scale the list was drawn at.
bool isFinal(const SoftDarkPageDrawList& list, double deviceScale) {
    switch (list.source) {
    case Source::bake:
    case Source::tile:
    case Source::light:
        return true;
    case Source::cachedImage:
        return !list.images.empty() &&
               list.images.back().scale >= SoftDarkPDFPage::fullPageScale(SoftDarkPDFPage::clampedDeviceScale(deviceScale)) -
                                               SoftDarkPDFPage::scaleTolerance;
    case Source::nothing:
        return list.placeholders.empty();  // nothing visible
    case Source::proxy:
    case Source::croppedProxy:
    case Source::rescue:
        return false;
    }
    return false;
}

}  // namespace

SoftDarkPageRenderSource::SoftDarkPageRenderSource(std::shared_ptr<SoftDarkPDFDocument> document)
    : document_(std::move(document)) {}

PDFPageRenderSource::Plan SoftDarkPageRenderSource::plan(const PDFPageDrawRequest& request) {
    Plan plan;
    const Rect page(0, 0, request.displaySize.width, request.displaySize.height);
    const Rect visible = request.visibleRect.intersection(page);
    const PDFTileKey key{request.generation, request.pageIndex, request.pageRevision,
                         PDFTileKey::scaleKey(request.deviceScale), 0, 0};
    const PDFRenderWork work{key, request.visibleRect, request.deviceScale};
    if (visible.isNull() || visible.isEmpty()) {
        plan.drawing.complete = true;
        return plan;
    }
    std::lock_guard guard(mutex_);
    const auto found = shown_.find(request.pageIndex);
    if (found == shown_.end() || found->second.key.generation != request.generation ||
        found->second.key.pageRevision != request.pageRevision) {
        plan.work.push_back(work);
        return plan;
    }
    const Shown& shown = found->second;
    // A list of another scale, or one that answers for less than is visible now, stays until the new one comes.
    plan.drawing = shown.drawing;
    const bool answers = shown.key.scaleUnits == key.scaleUnits &&
                         shown.covered.insetBy(-0.5, -0.5).contains(visible) &&
                         shown.cacheGeneration == SoftDarkPageImageCache::shared().generation();
    if (!answers) {
        plan.drawing.complete = false;
        plan.work.push_back(work);
        return plan;
    }
    plan.drawing.complete = shown.final;
    if (!shown.final && document_) {
        // Asking costs a cache lookup only: the draw is run again once an image of the scale is there.
        if (const auto soft = document_->page(static_cast<std::size_t>(request.pageIndex))) {
            const double s = SoftDarkPDFPage::clampedDeviceScale(request.deviceScale);
            const auto entry = SoftDarkPageImageCache::shared().entry(soft->cacheToken());
            if (entry && entry->scale >= SoftDarkPDFPage::fullPageScale(s) - SoftDarkPDFPage::scaleTolerance)
                plan.work.push_back(work);
        }
    }
    return plan;
}

bool SoftDarkPageRenderSource::perform(const PDFRenderWork& work, const platform::PDFDocument&, std::stop_token stop) {
    if (!document_ || work.key.pageIndex < 0 || stop.stop_requested()) return false;
    const auto page = document_->page(static_cast<std::size_t>(work.key.pageIndex));
    if (!page) return false;
    // Read before the draw: a switch during it leaves the list stale.
    const std::uint64_t cacheGeneration = SoftDarkPageImageCache::shared().generation();
    const SoftDarkPageDrawList list = page->drawSoftDark(work.displayRect, work.scale);
    drawsPerformed_.fetch_add(1, std::memory_order_relaxed);
    if (stop.stop_requested()) return false;

    Shown shown;
    shown.key = work.key;
    shown.cacheGeneration = cacheGeneration;
    const Rect whole = page->wholePageRect();
    shown.covered = list.source == Source::tile && !list.images.empty() ? list.images.back().rect
                                                                         : work.displayRect.intersection(whole);
    if (list.source != Source::tile) {
        // A full-page image answers for every part of the page.
        for (const auto& image : list.images)
            if (image.rect.insetBy(-0.5, -0.5).contains(whole)) shown.covered = whole;
    }
    shown.final = isFinal(list, work.scale);
    shown.drawing = drawing(list, work.key);
    shown.drawing.complete = shown.final;
    std::lock_guard guard(mutex_);
    shown_[work.key.pageIndex] = std::move(shown);
    return true;
}

PDFPageDrawing SoftDarkPageRenderSource::drawing(const SoftDarkPageDrawList& list, const PDFTileKey& workKey) {
    PDFPageDrawing drawing;
    for (const auto& fill : list.placeholders) drawing.fills.push_back({fill.rect, fill.color});
    for (const auto& image : list.images) {
        // Every image gets a key of its own, so that the screen never takes one for another it has shown.
        PDFTileKey key = workKey;
        key.scaleUnits = PDFTileKey::scaleKey(image.scale > 0 ? image.scale : 1);
        key.column = nextImage_.fetch_add(1, std::memory_order_relaxed);
        key.row = 1;
        drawing.images.push_back({key, withMarks(image, list.marks), image.rect, image.filtering});
    }
    return drawing;
}

std::shared_ptr<const platform::Bitmap> SoftDarkPageRenderSource::withMarks(
    const SoftDarkPageDrawList::Image& image, const std::vector<SoftDarkPageDrawList::Fill>& marks) {
    if (!image.bitmap || image.bitmap->format != platform::Bitmap::Format::bgrx8 || image.bitmap->width <= 0 ||
        image.bitmap->height <= 0 || image.rect.isNull() || !(image.rect.width() > 0 && image.rect.height() > 0))
        return image.bitmap;
    std::vector<const SoftDarkPageDrawList::Fill*> on;
    for (const auto& mark : marks)
        if (mark.rect.intersects(image.rect)) on.push_back(&mark);
    if (on.empty()) return image.bitmap;

    platform::Bitmap copy = *image.bitmap;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(copy.pixels.data(), CAIRO_FORMAT_RGB24, copy.width,
                                                                   copy.height, int(copy.bytesPerRow()));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, copy.width / image.rect.width(), copy.height / image.rect.height());
    cairo_translate(cr, -image.rect.minX(), -image.rect.minY());
    for (const auto* mark : on) {
        cairo_save(cr);
        cairo_set_antialias(cr, mark->antialiased ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(cr, mark->color.red, mark->color.green, mark->color.blue, mark->color.alpha);
        cairo_rectangle(cr, mark->rect.minX(), mark->rect.minY(), mark->rect.width(), mark->rect.height());
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return std::make_shared<const platform::Bitmap>(std::move(copy));
}

}  // namespace quillar
