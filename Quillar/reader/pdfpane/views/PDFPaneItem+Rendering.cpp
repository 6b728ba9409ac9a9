// What each frame shows of the pages, and the drawing work it asks the workers for: the shown pages' missing
// low-resolution pictures first, then their tiles, then tiles of what lies a screen beyond, then the other pages'
// pictures, nearest the current page first.
#include <QGuiApplication>
#include <QPalette>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Quillar/reader/pdfpane/rendering/PDFTileGrid.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

namespace {

QColor qColor(const platform::RGBAColor& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

QRectF qRect(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

void mix(std::uint64_t& h, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    mix(h, bits);
}

void mix(std::uint64_t& h, const QRectF& r) {
    mix(h, r.x());
    mix(h, r.y());
    mix(h, r.width());
    mix(h, r.height());
}

std::uint64_t stampOf(const PDFPaneScene::Page& page) {
    std::uint64_t h = 0;
    mix(h, page.size.width());
    mix(h, page.size.height());
    mix(h, std::uint64_t(page.paper.rgba()));
    mix(h, std::uint64_t(page.shadow));
    // The shadow is drawn in screen points, so it follows the scale.
    if (page.shadow) mix(h, page.scale);
    for (const auto& fill : page.sourceFills) {
        mix(h, fill.rect);
        mix(h, std::uint64_t(fill.color.rgba()));
    }
    for (const auto* images : {&page.images, &page.pixelImages}) {
        for (const auto& image : *images) {
            mix(h, PDFTileKey::Hash()(image.key));
            mix(h, image.target);
            mix(h, std::uint64_t(image.nearest));
        }
        mix(h, std::uint64_t(images->size()));
    }
    for (const auto& fill : page.overlays) {
        mix(h, fill.rect);
        mix(h, std::uint64_t(fill.color.rgba64()));
    }
    return h;
}

// The distance from a rectangle to another (0 when they touch), along both axes.
double distance(const Rect& a, const Rect& b) {
    const double dx = std::max({0.0, a.minX() - b.maxX(), b.minX() - a.maxX()});
    const double dy = std::max({0.0, a.minY() - b.maxY(), b.minY() - a.maxY()});
    return std::hypot(dx, dy);
}

}  // namespace

PDFPageDrawRequest PDFPaneItem::drawRequest(int pageIndex, const Rect& displayRect, double scale) const {
    return {generation_, pageIndex, document_->pageRevision(static_cast<std::size_t>(pageIndex)),
            viewport_.layout().displaySize(pageIndex), displayRect, scale};
}

void PDFPaneItem::refreshSelectionRects() {
    selectionRects_.clear();
    const auto add = [&](const platform::PDFSelection& selection, const QColor& color) {
        for (const platform::PDFSelection& line : selection.selectionsByLine()) {
            for (std::size_t page : line.pages()) {
                const Rect bounds = line.bounds(page);
                if (bounds.isNull() || page >= geometries_.size()) continue;
                selectionRects_[static_cast<int>(page)].push_back({qRect(geometries_[page].displayRect(bounds)), color});
            }
        }
    };
    for (const PDFPaneHighlight& highlight : highlights_) add(highlight.selection, highlight.color);
    if (selection_) {
        QColor color = selectionColor_.value_or(QGuiApplication::palette().color(QPalette::Highlight));
        if (!selectionColor_) color.setAlphaF(0.3f);
        add(*selection_, color);
    }
    ++overlayRevision_;
    requestFrame();
}

void PDFPaneItem::addOverlayRects(PDFPaneScene::Page& page, const PDFMarkLayer::Snapshot& marks) const {
    const platform::PDFPageGeometry& geometry = geometries_[static_cast<std::size_t>(page.index)];
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A mark drawn without antialiasing lies on whole device pixels.
    const auto snapped = [&](QRectF r) {
        const auto snap = [&](double v, double origin) {
            return (std::round((origin + v * page.scale) * ratio) / ratio - origin) / page.scale;
        };
        const double x0 = snap(r.left(), page.origin.x()), x1 = snap(r.right(), page.origin.x());
        const double y0 = snap(r.top(), page.origin.y()), y1 = snap(r.bottom(), page.origin.y());
        return QRectF(QPointF(x0, y0), QPointF(std::max(x1, x0 + 1 / (ratio * page.scale)),
                                               std::max(y1, y0 + 1 / (ratio * page.scale))));
    };
    const PDFPageAppearance appearance = darkPages_ ? PDFPageAppearance::dark : PDFPageAppearance::light;
    for (const PDFMark* mark : marks.shownMarks(page.index)) {
        if (mark->rect.isNull()) continue;
        const PDFMarkAppearance look = marks.appearance(*mark, appearance);
        QRectF rect = qRect(geometry.displayRect(mark->rect.standardized()));
        if (!mark->antialiased) rect = snapped(rect);
        page.overlays.push_back({rect, qColor(look.fill)});
        if (look.border && look.border->width > 0) {
            const double w = std::min({look.border->width, rect.width() / 2, rect.height() / 2});
            const QColor color = qColor(look.border->color);
            page.overlays.push_back({QRectF(rect.left(), rect.top(), rect.width(), w), color});
            page.overlays.push_back({QRectF(rect.left(), rect.bottom() - w, rect.width(), w), color});
            page.overlays.push_back({QRectF(rect.left(), rect.top() + w, w, rect.height() - 2 * w), color});
            page.overlays.push_back({QRectF(rect.right() - w, rect.top() + w, w, rect.height() - 2 * w), color});
        }
    }
    if (const auto found = selectionRects_.find(page.index); found != selectionRects_.end())
        for (const SelectionRect& r : found->second) page.overlays.push_back({r.rect, r.color});
}

void PDFPaneItem::buildScene() {
    scene_.size = size();
    scene_.background = backgroundColor_;
    scene_.pages.clear();
    if (!document_ || geometries_.empty()) {
        lastFrameComplete_ = true;
        scheduler_->want({});
        return;
    }
    ++stats_.frames;
    const PDFPaneLayout& layout = viewport_.layout();
    const Rect visible = viewport_.visibleRect();
    const double scale = viewport_.scaleFactor();
    const double renderScale = PDFTileKey::scaleOf(renderScaleKey_);
    const bool settled = !viewport_.isZooming() && !viewport_.isZoomBouncing();
    // Device pixels per page point as drawn (the pixel scale is never below 1; this can be).
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const double actualScale = ratio * scale;
    // Close enough that a tile laid pixel for pixel is off its place by less than a quarter pixel at its far edge
    // (during a zoom the drawn scale lags behind, and tiles are stretched instead).
    const bool oneToOne = std::abs(renderScale / actualScale - 1) < 0.25 / PDFTileGrid::tileSide;
    const auto marks = markLayer_->snapshot();
    const std::uint32_t pictureLook = renderSource_->pictureLook();
    constexpr std::size_t tileCost = std::size_t(PDFTileGrid::tileSide) * PDFTileGrid::tileSide * 4;
    const std::size_t tileBudget = std::max<std::size_t>(tileCache_->capacity() * 3 / 4 / tileCost, 1);

    std::vector<PDFRenderWork> urgent, shownWork, nearWork, otherPictures;
    std::unordered_set<PDFTileKey, PDFTileKey::Hash> planned;
    std::size_t tilesPlanned = 0;
    bool complete = true, blank = false;
    std::set<int> shownNow;

    for (int index : viewport_.visiblePages()) {
        const auto frame = layout.pageFrame(index);
        if (!frame) continue;
        const Rect inPage = visible.intersection(*frame).offsetBy(-frame->minX(), -frame->minY());
        const PDFPageDrawRequest request = drawRequest(index, inPage, renderScale);
        PDFPaneScene::Page page;
        page.index = index;
        Point origin = viewport_.viewPoint(Point{frame->minX(), frame->minY()});
        origin.x += pushShift_;
        page.origin = QPointF(origin.x, origin.y);
        page.pixelOrigin = QPointF(std::round(origin.x * ratio) / ratio, std::round(origin.y * ratio) / ratio);
        page.scale = scale;
        page.size = QSizeF(frame->width(), frame->height());
        page.shadow = pageShadowsVisible_;
        page.paper = pageColor_;

        const PDFPageRenderSource::Plan plan = renderSource_->plan(request);
        // The page's picture, stretched, lies under tiles that do not cover all of it yet (once they do it would
        // only be drawn to be covered).
        const PDFTileKey pictureKey = PDFPageFallbackImages::key(generation_, index, request.pageRevision, pictureLook);
        if (auto picture = fallbackImages_->find(pictureKey)) {
            if (!plan.drawing.complete)
                page.images.push_back({pictureKey, std::move(picture), QRectF(QPointF(0, 0), page.size), false});
        } else if (auto work = PDFPageFallbackImages::work(generation_, index, request.pageRevision, request.displaySize,
                                                           pictureLook)) {
            urgent.push_back(*work);
        }

        PageState& state = pageStates_[index];
        // Until the tiles of this scale are all there, those of the scale the page last showed in full stay,
        // stretched, beneath them.
        if (!plan.drawing.complete && state.completeScaleKey != 0 && state.completeScaleKey != renderScaleKey_) {
            const auto older = renderSource_->plan(drawRequest(index, inPage, PDFTileKey::scaleOf(state.completeScaleKey)));
            for (const auto& image : older.drawing.images)
                page.images.push_back({image.key, image.bitmap, qRect(image.target), false});
        }
        for (const auto& fill : plan.drawing.fills) page.sourceFills.push_back({qRect(fill.rect), qColor(fill.color)});
        for (const auto& image : plan.drawing.images) {
            if (oneToOne && image.filtering == PDFImageFiltering::nearest) {
                // Drawn at the screen's scale: its pixels are laid on the screen's one to one, from a whole device
                // pixel, so that none is resampled (and the screen's own drawing of it is a plain copy).
                const QRectF target(std::round(image.target.minX() * actualScale) / ratio,
                                    std::round(image.target.minY() * actualScale) / ratio, image.bitmap->width / ratio,
                                    image.bitmap->height / ratio);
                page.pixelImages.push_back({image.key, image.bitmap, target, true});
            } else {
                page.images.push_back({image.key, image.bitmap, qRect(image.target), false});
            }
        }
        if (plan.drawing.complete) state.completeScaleKey = renderScaleKey_;
        else complete = false;
        if (!shownPages_.count(index) && !plan.drawing.complete) ++stats_.latePages;
        if (page.images.empty() && page.pixelImages.empty() && page.sourceFills.empty()) blank = true;
        tilesPlanned += plan.drawing.images.size() + plan.work.size();
        if (settled) {
            for (const PDFRenderWork& work : plan.work) {
                planned.insert(work.key);
                shownWork.push_back(work);
            }
        }

        addOverlayRects(page, *marks);
        page.stamp = stampOf(page);
        scene_.pages.push_back(std::move(page));
        shownNow.insert(index);
    }
    if (blank) ++stats_.blankFrames;
    shownPages_ = std::move(shownNow);
    lastFrameComplete_ = complete;

    // A screen's length beyond the visible area both ways, nearest it first, within three quarters of the cache.
    if (settled) {
        const bool vertical = layout.displayDirection() == PDFDisplayDirection::vertical;
        const Rect near = vertical ? visible.insetBy(0, -visible.height()) : visible.insetBy(-visible.width(), 0);
        struct Candidate {
            PDFRenderWork work;
            double distance;
        };
        std::vector<Candidate> candidates;
        for (int index : layout.visiblePages(near)) {
            const Rect frame = *layout.pageFrame(index);
            const Rect inPage = near.intersection(frame).offsetBy(-frame.minX(), -frame.minY());
            const auto plan = renderSource_->plan(drawRequest(index, inPage, renderScale));
            for (const PDFRenderWork& work : plan.work) {
                if (planned.count(work.key)) continue;
                candidates.push_back({work, distance(work.displayRect.offsetBy(frame.minX(), frame.minY()), visible)});
            }
            for (const auto& image : plan.drawing.images)
                if (!visible.intersects(image.target.offsetBy(frame.minX(), frame.minY()))) ++tilesPlanned;
        }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        for (Candidate& candidate : candidates) {
            if (tilesPlanned >= tileBudget) break;
            nearWork.push_back(std::move(candidate.work));
            ++tilesPlanned;
        }
    }

    // Every page's picture, nearest the current page first, as many as their cache holds (a long document's
    // would otherwise push each other out and be drawn again without end).
    const int current = viewport_.currentPage().value_or(0);
    const int count = pageCount();
    const std::size_t pictureBudget = fallbackImages_->cache().capacity() * 9 / 10;
    std::size_t picturesCost = 0;
    for (int step = 0; step < count && picturesCost < pictureBudget; ++step) {
        const int candidates[] = {current + step, current - step};
        for (int k = 0; k < (step == 0 ? 1 : 2); ++k) {
            const int index = candidates[k];
            if (index < 0 || index >= count) continue;
            const auto revision = document_->pageRevision(static_cast<std::size_t>(index));
            const auto work = PDFPageFallbackImages::work(generation_, index, revision, layout.displaySize(index),
                                                                  pictureLook);
            if (!work) continue;
            picturesCost += std::size_t(std::ceil(work->displayRect.width() * work->scale)) *
                            std::size_t(std::ceil(work->displayRect.height() * work->scale)) * 4;
            if (shownPages_.count(index) || fallbackImages_->contains(work->key)) continue;
            otherPictures.push_back(*work);
        }
    }

    std::vector<PDFRenderWork> wanted;
    wanted.reserve(urgent.size() + shownWork.size() + nearWork.size() + otherPictures.size());
    for (auto* list : {&urgent, &shownWork, &nearWork, &otherPictures})
        wanted.insert(wanted.end(), std::make_move_iterator(list->begin()), std::make_move_iterator(list->end()));
    scheduler_->want(std::move(wanted));
}

}  // namespace quillar
