// The coordinator as the provider of the pages' overlay hosts: one host per page, made once and reused whenever the
// pane shows the page again, carrying the page's translation layer and ink canvas. Here too: which pages show ink and
// take input, the canvases' drawings put in as the coordinator's own, the scale and window each canvas renders at,
// and the install and teardown of the provider. Main thread only; deferred steps hold the coordinator weakly.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/pencil/views/PencilHoverPreview.h"
#include "Quillar/ink/pencil/views/PencilHoverRingItem.h"
#include "Quillar/ink/storage/PreferredInkDrawingPolicy.h"
#include "Quillar/reader/ReaderOpenTrace.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;
using namespace std::chrono_literals;

namespace {

constexpr double minimumInkScale = 0.5;
constexpr double maximumInkScale = 16;
constexpr double wholePageInkScale = 3;  // up to this zoom a canvas renders its whole page

bool isMidStroke(PageInkCanvasView* canvas) {
    if (!canvas) return false;
    const GestureState state = canvas->drawingGestureRecognizer().state();
    return state == GestureState::began || state == GestureState::changed;
}

// The zoom clamped into the canvases' range; 1 when it is not a positive finite number.
double clampedInkScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return 1;
    return std::clamp(scale, minimumInkScale, maximumInkScale);
}

QRectF grown(const QRectF& rect, double fraction) {
    const double dx = rect.width() * fraction, dy = rect.height() * fraction;
    return rect.adjusted(-dx, -dy, dx, dy);
}

QRectF toQRect(const Rect& r) { return QRectF(r.minX(), r.minY(), r.width(), r.height()); }

}  // namespace

// ---- which pages show ink and take input

Coordinator::InkState Coordinator::inkState() const {
    InkState state;
    state.inputOn = inkEnabled && acceptsInkInput;
    const bool hasInk = inkDocument && inkDocument->cachedPageCount() >= 1;
    const bool inkHidden = annotationsHidden && annotationHideOptions.contains(AnnotationHideOptions::ink);
    state.shown = !inkHidden && (state.inputOn || hasInk);
    state.needsCanvas = state.inputOn || hasInk;
    return state;
}

PageInkDocument* Coordinator::pageInkDocument() const { return inkDocument ? inkDocument->pageInkDocument() : nullptr; }

// ---- the provider

QQuickItem* Coordinator::overlayForPage(int pageIndex) {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document() || pageIndex < 0 || pageIndex >= view->pageCount()) return nullptr;
    const InkState state = inkState();
    const auto applyRendering = [&](PageOverlayHost& host) {
        const InkRendering rendering = inkRendering(host);
        if (view->scaleFactor() > wholePageInkScale && !rendering.window) scheduleInkRenderRefresh(50ms);
        host.setInkRendering(rendering);  // asks for layout only when it differs
    };
    const auto finish = [&](PageOverlayHost& host) -> QQuickItem* {
        host.setPageInteractionEnabled(state.inputOn);
        nextTurn([](Coordinator& c, PDFPaneItem&) {
            c.syncStickyOverlays();
            c.refreshCitationOverlay();
        });
        return &host;
    };

    if (const auto found = overlayHostByPageIndex.find(pageIndex);
        found != overlayHostByPageIndex.end() && found->second) {
        PageOverlayHost& host = *found->second;
        refreshTranslationLayer(host, pageIndex, host.height());
        if (!isMidStroke(host.canvasIfLoaded())) applyRendering(host);
        if (state.needsCanvas && !canvasByPageIndex.count(pageIndex))
            installInkCanvas(host, pageIndex, state.inputOn, state.shown);
        if (PageInkCanvasView* canvas = host.canvasIfLoaded()) {
            assignPageDrawing(*canvas);
            configureCanvas(*canvas, state);
            prioritiseCanvasDrawing(*canvas);
        }
        return finish(host);
    }

    const Size size = view->pageGeometry(pageIndex).value_or(platform::PDFPageGeometry()).displaySize();
    auto* host = new PageOverlayHost;
    host->setParent(view);  // goes with the view unless the overlays are torn down first
    host->setSize(QSizeF(size.width, size.height));
    refreshTranslationLayer(*host, pageIndex, size.height);
    applyRendering(*host);
    if (state.needsCanvas) installInkCanvas(*host, pageIndex, state.inputOn, state.shown);
    overlayHostByPageIndex[pageIndex] = host;
    return finish(*host);
}

void Coordinator::willEndDisplaying(QQuickItem* item, int /*pageIndex*/) {
    auto* host = qobject_cast<PageOverlayHost*>(item);
    if (!host || isMidStroke(host->canvasIfLoaded())) return;
    host->setInkRendering(InkRendering{});  // the host stays registered
}

// ---- canvases

PageInkCanvasView& Coordinator::installInkCanvas(PageOverlayHost& host, int pageIndex, bool inputOn, bool inkShown) {
    PageInkCanvasView& canvas = host.canvas();
    canvas.setTag(pageIndex);
    canvas.setDrawingPolicy(preferredInkDrawingPolicy());
    canvas.setTool(currentInkTool());
    assignPageDrawing(canvas);
    if (!canvasByPageIndex.count(pageIndex) || canvasByPageIndex[pageIndex] != &canvas) {
        QObject::connect(&canvas, &InkCanvasItem::drawingChanged, &canvas,
                         [weak = weak_from_this(), canvas = QPointer<PageInkCanvasView>(&canvas)](bool userEdit) {
                             const auto c = weak.lock();
                             if (c && canvas && userEdit) c->handleCanvasDrawingChange(*canvas);
                         });
    }
    configureCanvas(canvas, InkState{inputOn, inkShown, true});
    canvasByPageIndex[pageIndex] = &canvas;
    attachPencilTraceRecognizer(canvas);
    attachPencilHoverRing(host, canvas);
    prioritiseCanvasDrawing(canvas);
    return canvas;
}

void Coordinator::configureCanvas(PageInkCanvasView& canvas, const InkState& state) {
    canvas.setDrawingPolicy(preferredInkDrawingPolicy());
    canvas.setTool(currentInkTool());
    canvas.setAllowsHitTesting(state.inputOn);
    canvas.setEnabled(state.inputOn);
    canvas.setVisible(state.shown);
    canvas.drawingGestureRecognizer().setEnabled(state.inputOn);
}

void Coordinator::attachPencilTraceRecognizer(PageInkCanvasView& canvas) {
    PencilTraceHook::shared().installRecognizer(&canvas, PencilTraceSurface::pdf);
}

// One hover preview a canvas, kept with it; the host knows its ring only to hide it when it changes window.
void Coordinator::attachPencilHoverRing(PageOverlayHost& host, PageInkCanvasView& canvas) {
    auto* preview = canvas.findChild<PencilHoverPreview*>(QString(), Qt::FindDirectChildrenOnly);
    if (!preview) {
        preview = new PencilHoverPreview(
            &canvas,
            [weak = weak_from_this()]() -> std::optional<PencilHoverStyle> {
                const auto c = weak.lock();
                return c ? c->hoverPreviewStyle() : std::nullopt;
            },
            &canvas);
    }
    host.setHoverPreview(preview->ring());
}

std::optional<PencilHoverStyle> Coordinator::hoverPreviewStyle() const {
    if (!inkEnabled || !acceptsInkInput || lassoEnabled) return std::nullopt;
    return PencilHoverStyle::forTool(currentInkTool());
}

void Coordinator::assignPageDrawing(PageInkCanvasView& canvas) {
    ++programmaticDrawingGeneration;
    isApplyingProgrammatically = true;
    PageInkDocument* document = pageInkDocument();
    canvas.setDrawing(document && canvas.tag() >= 0 ? document->drawing(canvas.tag()) : platform::ink::Drawing());
    canvas.clearUndo();  // undo of ink is the ink document's, never the canvas's across an assignment
    scheduleProgrammaticDrawingEnd();
}

void Coordinator::scheduleProgrammaticDrawingEnd() {
    MainQueue::shared().post([weak = weak_from_this(), generation = programmaticDrawingGeneration] {
        const auto c = weak.lock();
        if (c && c->programmaticDrawingGeneration == generation) c->isApplyingProgrammatically = false;
    });
}

void Coordinator::refreshIdleCanvasDrawings() {
    for (const auto& [page, canvas] : canvasByPageIndex)
        if (canvas && !isMidStroke(canvas)) assignPageDrawing(*canvas);
}

// ---- renderings

InkRendering Coordinator::inkRendering(PageOverlayHost& host) const {
    const PDFPaneItem* view = pdfView.data();
    const double s = view ? view->scaleFactor() : 0;
    if (!(s > 0) || !std::isfinite(s)) return {};
    const double g = std::clamp(s, minimumInkScale, maximumInkScale);
    if (g <= wholePageInkScale) return {g, std::nullopt};
    if (host.window()) {
        const QRectF bounds(0, 0, host.width(), host.height());
        const QRectF u = view->mapRectToItem(&host, QRectF(0, 0, view->width(), view->height())).intersected(bounds);
        if (u.width() >= 1 && u.height() >= 1) {
            const InkRendering& current = host.inkRendering();
            if (current.scale == g && current.window &&
                toQRect(*current.window).contains(grown(u, 0.08).intersected(bounds)))
                return current;
            const QRectF window = grown(u, 0.30).intersected(bounds);
            return {g, Rect(window.x(), window.y(), window.width(), window.height())};
        }
    }
    return {wholePageInkScale, std::nullopt};
}

void Coordinator::scheduleInkRenderRefresh(Duration delay) {
    if (inkRenderScaleWork) inkRenderScaleWork->cancel();
    inkRenderScaleWork = MainQueue::shared().postAfter(delay, [weak = weak_from_this()] {
        if (const auto c = weak.lock()) c->refreshInkRenderings();
    });
}

void Coordinator::refreshInkRenderings() {
    const PDFPaneItem* view = pdfView.data();
    if (!view) return;
    bool skipped = false;
    int replaced = 0;
    for (const auto& [page, host] : overlayHostByPageIndex) {
        if (!host) continue;
        const InkRendering next = host->window() ? inkRendering(*host) : InkRendering{};
        if (next == host->inkRendering()) continue;
        if (isMidStroke(host->canvasIfLoaded())) {
            skipped = true;
            continue;
        }
        host->setInkRendering(next);
        if (host->canvasIfLoaded()) ++replaced;
    }
    PencilTraceHook::shared().logScale(replaced, clampedInkScale(view->scaleFactor()), view->scaleFactor());
    if (skipped) scheduleInkRenderRefresh(300ms);
}

void Coordinator::refreshZoomedInkWindows() {
    const PDFPaneItem* view = pdfView.data();
    if (!view || !(view->scaleFactor() > wholePageInkScale)) return;
    const double scale = clampedInkScale(view->scaleFactor());
    for (const auto& [page, host] : overlayHostByPageIndex) {
        if (!host || !host->window() || host->inkRendering().scale != scale || isMidStroke(host->canvasIfLoaded()))
            continue;
        host->setInkRendering(inkRendering(*host));
    }
}

void Coordinator::dropStaleInkWindows() {
    const PDFPaneItem* view = pdfView.data();
    if (!view) return;
    const double scale = clampedInkScale(view->scaleFactor());
    for (const auto& [page, host] : overlayHostByPageIndex) {
        if (!host || !host->inkRendering().window || host->inkRendering().scale == scale ||
            isMidStroke(host->canvasIfLoaded()))
            continue;
        host->setInkRendering({wholePageInkScale, std::nullopt});
    }
}

void Coordinator::scheduleInkRenderingRefresh() {
    dropStaleInkWindows();
    scheduleInkRenderRefresh(250ms);
}

void Coordinator::rewindowZoomedInkRenderings() { refreshZoomedInkWindows(); }

std::set<int> Coordinator::nearVisiblePageIndices() const {
    const PDFPaneItem* view = pdfView.data();
    if (!view || !view->document()) return {};
    const int count = view->pageCount();
    std::set<int> visible;
    for (int page : view->visiblePages())
        if (page >= 0 && page < count) visible.insert(page);
    if (visible.empty()) return {};
    std::set<int> near;
    for (int page = std::max(*visible.begin() - 1, 0); page <= std::min(*visible.rbegin() + 1, count - 1); ++page)
        near.insert(page);
    return near;
}

// ---- translation layers

void Coordinator::refreshTranslationLayer(PageOverlayHost& host, int pageIndex, double pageHeight) {
    PageTranslationLayers* layers = PageTranslationLayers::shared();
    const bool hasItems = layers && translationOverlay && layers->hasItems(*translationOverlay, pageIndex) &&
                          nearVisiblePageIndices().count(pageIndex);
    if (!hasItems) {
        if (QQuickItem* layer = host.translationLayerIfLoaded()) {
            host.setTranslationLayer(nullptr);
            layer->deleteLater();
        }
        return;
    }
    // At most about four million pixels for the page, never below one pixel per point.
    const PDFPaneItem* view = pdfView.data();
    const double pixelScale = std::max(1.0, view ? view->pixelScale() : 1.0);
    const double area = host.width() * pageHeight;
    const double renderScale =
        area > 0 ? std::min(pixelScale, std::max(1.0, std::sqrt(4'000'000.0 / area))) : pixelScale;
    QQuickItem* layer = host.translationLayerIfLoaded();
    if (!layer) {
        layer = layers->makeLayer();
        layer->setParent(&host);
        host.setTranslationLayer(layer);
        layer->setZ(-1);  // below the canvas and the sticky layer
    }
    layers->update(*layer, *translationOverlay, pageIndex,
                   {pageHeight, translationDarkened, renderScale, translationCrops()});
}

std::shared_ptr<PageTranslationLayers::Crops> Coordinator::translationCrops() {
    PageTranslationLayers* layers = PageTranslationLayers::shared();
    if (!translationOverlay || !layers) return nullptr;
    if (!translationCropsIfLoaded)
        translationCropsIfLoaded = layers->makeCrops(documentData, [weak = weak_from_this()] {
            const auto c = weak.lock();
            PageTranslationLayers* ready = PageTranslationLayers::shared();
            if (!c || !ready) return;
            for (const auto& [page, host] : c->overlayHostByPageIndex)
                if (host && host->translationLayerIfLoaded()) ready->relayout(*host->translationLayerIfLoaded());
        });
    return translationCropsIfLoaded;
}

void Coordinator::dropTranslationCrops() { translationCropsIfLoaded.reset(); }

void Coordinator::refreshTranslationLayers() {
    lastTranslationPaintPages =
        translationOverlay ? std::optional<std::set<int>>(nearVisiblePageIndices()) : std::nullopt;
    const PDFPaneItem* view = pdfView.data();
    for (const auto& [page, host] : overlayHostByPageIndex) {
        if (!host) continue;
        const auto geometry = view ? view->pageGeometry(page) : std::nullopt;
        refreshTranslationLayer(*host, page, geometry ? geometry->displaySize().height : host->height());
    }
}

void Coordinator::refreshTranslationLayersIfPagesChanged() {
    if (translationOverlay) {
        if (!lastTranslationPaintPages || nearVisiblePageIndices() != *lastTranslationPaintPages)
            refreshTranslationLayers();
    } else if (lastTranslationPaintPages) {
        refreshTranslationLayers();  // the layers go, once
    }
}

void Coordinator::refreshTranslationLayersIfNearVisibleChanged() { refreshTranslationLayersIfPagesChanged(); }

// ---- the provider's install and teardown

void Coordinator::installPageOverlaysIfNeeded() {
    const bool needed = inkState().needsCanvas || translationOverlay;
    if (needed && overlayHostByPageIndex.empty()) installPageOverlays();
}

void Coordinator::installPageOverlays() {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document()) return;
    const int current = view->currentPageIndex();
    const int restore = current >= 0 && current < view->pageCount() ? current : desiredPageIndex;
    view->setOverlayProvider(this);
    view->setCurrentSelection(std::nullopt);
    view->clearSelection();
    view->setHighlightedSelections({});
    noteSelectionPresence(false);
    view->setFocus(false);
    view->reloadOverlays();  // the pane asks the provider again for every page it shows
    reapplyPageLayout();
    goToPage(restore, true);
    ReaderOpenTrace::shared()->step("page overlays installed");
}

void Coordinator::scheduleOverlayInstall() {
    if (isOverlayInstallPending) return;
    isOverlayInstallPending = true;
    MainQueue::shared().post([weak = weak_from_this(), view = QPointer<PDFPaneItem>(pdfView)] {
        const auto c = weak.lock();
        if (!c) return;
        c->isOverlayInstallPending = false;
        if (view && c->pdfView == view) c->installPageOverlaysIfNeeded();
    });
}

void Coordinator::uninstallPageOverlays() {
    if (PDFPaneItem* view = pdfView.data(); view && view->overlayProvider() == this) view->setOverlayProvider(nullptr);
    for (const auto& [page, host] : overlayHostByPageIndex)
        if (host) host->deleteLater();
    forgetPageOverlays();
}

void Coordinator::forgetPageOverlays() {
    canvasByPageIndex.clear();
    overlayHostByPageIndex.clear();
    didForceOverlayLayout = false;
}

}  // namespace quillar
