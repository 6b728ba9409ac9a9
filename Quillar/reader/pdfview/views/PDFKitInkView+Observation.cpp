// Following what the pane's view does by itself (page changes, visible pages, zoom, scrolling, selection) and turning
// pages without the turn being taken for the user's. The view's signals are handled on the next main-queue turn; the
// content offset at once. Every delayed step holds the coordinator weakly and looks the view up again when it runs.
#include <QObject>
#include <algorithm>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;
using namespace std::chrono_literals;

namespace {

double mediaTime() {
    return std::chrono::duration<double>(Clock::shared().now().time_since_epoch()).count();
}

// Runs `handler` on the coordinator on the next main-queue turn, while it exists.
template <typename Handler>
void onNextTurn(const std::weak_ptr<Coordinator>& weak, Handler handler) {
    MainQueue::shared().post([weak, handler] {
        if (const auto c = weak.lock()) handler(*c);
    });
}

}  // namespace

void Coordinator::goToPage(int pageIndex, bool programmatic) {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document()) return;
    const int count = view->pageCount();
    if (count <= 0) return;
    const int clamped = std::clamp(pageIndex, 0, count - 1);
    desiredPageIndex = clamped;
    isProgrammaticNavigation = programmatic;
    view->goToPage(clamped);
    if (!programmatic) return;
    // The page change this move causes is not the user's; after that the flag goes down.
    MainQueue::shared().postAfter(200ms, [weak = weak_from_this()] {
        if (const auto c = weak.lock()) c->isProgrammaticNavigation = false;
    });
}

void Coordinator::observePDFView() {
    PDFPaneItem* view = pdfView.data();
    if (!view) return;
    makeSoftDarkPrewarmer();
    attachSoftDarkRefineRefresher();
    attachTransitionCoverView();
    observeLayoutChurn();

    const std::weak_ptr<Coordinator> weak = weak_from_this();
    const auto observe = [&](QMetaObject::Connection& slot, auto signal, void (Coordinator::*handler)()) {
        if (slot) QObject::disconnect(slot);
        slot = QObject::connect(view, signal, view, [weak, handler] {
            onNextTurn(weak, [handler](Coordinator& c) { (c.*handler)(); });
        });
    };
    observe(selectionObserver, &PDFPaneItem::selectionChanged, &Coordinator::selectionDidChange);
    observe(observer, &PDFPaneItem::currentPageChanged, &Coordinator::pageDidChange);
    observe(visiblePagesObserver, &PDFPaneItem::visiblePagesChanged, &Coordinator::visiblePagesDidChange);
    observe(scaleObserver, &PDFPaneItem::scaleChanged, &Coordinator::scaleDidChange);
}

void Coordinator::selectionDidChange() {
    const PDFPaneItem* view = pdfView.data();
    reportSelectionPresence(view && view->hasSelection() && !view->selectedText().isEmpty());
}

void Coordinator::pageDidChange() {
    PDFPaneItem* view = pdfView.data();
    if (!view || !view->document()) return;
    const int index = view->currentPageIndex();
    if (index < 0) return;
    refreshVisiblePageOverlays();
    if (acceptsPageIndexWrites && !isProgrammaticNavigation)
        onNextTurn(weak_from_this(), [index](Coordinator& c) { c.reportUserPageChange(index); });
}

void Coordinator::visiblePagesDidChange() { refreshVisiblePageOverlays(); }

void Coordinator::scaleDidChange() {
    if (!pdfView) return;
    syncStickyOverlays();
    refreshCitationOverlay();
    checkExternalDeletionsThrottled();
    if (pdfView) SoftDarkAwarePDFView::pinMinimumScaleToFit(*pdfView);
    SoftDarkPDF::noteScaleChanged();
    scheduleZoomRebake();
    scheduleTranslationRescale();
    scheduleInkRenderingRefresh();
}

void Coordinator::reportUserPageChange(int pageIndex) {
    if (onUserPageChange) onUserPageChange(pageIndex);
    noteScrollActivity();
    checkExternalDeletionsThrottled();
}

void Coordinator::refreshVisiblePageOverlays() {
    if (!pdfView) return;
    syncStickyOverlays();
    refreshCitationOverlay();
    // Once more when the pages have settled where the move put them.
    after(300ms, [](Coordinator& c, PDFPaneItem&) {
        c.syncStickyOverlays();
        c.refreshCitationOverlay();
    });
}

void Coordinator::noteScrollActivity() {
    if (isProgrammaticNavigation) return;
    const double now = mediaTime();
    if (!(now - scrollActivityThrottle.lastReport > scrollActivityThrottle.interval)) return;
    scrollActivityThrottle.lastReport = now;
    onNextTurn(weak_from_this(), [](Coordinator& c) {
        if (c.onScrollActivity) c.onScrollActivity();
    });
}

void Coordinator::scheduleZoomRebake() {
    if (!SoftDarkPDF::isEnabledHere()) return;
    const QPointer<PDFPaneItem> view(pdfView);
    if (zoomPrebakeWork) zoomPrebakeWork->cancel();
    zoomPrebakeWork = MainQueue::shared().postAfter(60ms, [view] {
        auto* pane = qobject_cast<SoftDarkAwarePDFView*>(view.data());
        if (pane && SoftDarkPDF::isEnabledHere() && pane->document()) SoftDarkPDF::prewarmVisiblePages(*pane);
    });
    if (zoomRefineWork) zoomRefineWork->cancel();
    zoomRefineWork = MainQueue::shared().postAfter(150ms, [view] {
        if (auto* pane = qobject_cast<SoftDarkAwarePDFView*>(view.data())) SoftDarkPDF::refreshSoftDarkViews(*pane);
    });
}

void Coordinator::scheduleTranslationRescale() {
    if (!translationOverlay) return;
    if (translationScaleWork) translationScaleWork->cancel();
    translationScaleWork = MainQueue::shared().postAfter(150ms, [weak = weak_from_this()] {
        if (const auto c = weak.lock()) c->refreshTranslationLayers();
    });
}

void Coordinator::observeScrollViewSoon() {
    onNextTurn(weak_from_this(), [](Coordinator& c) { c.observeScrollView(); });
}

void Coordinator::observeScrollView() {
    // The pane scrolls its pages itself: its viewport is the scroll view.
    PDFPaneItem* view = pdfView.data();
    if (!view || observedScrollView == view) return;
    if (scrollObservation) QObject::disconnect(scrollObservation);
    observedScrollView = view;
    view->setBouncesZoom(false);
    scrollObservation = QObject::connect(view, &PDFPaneItem::contentOffsetChanged, view, [weak = weak_from_this()] {
        if (const auto c = weak.lock()) c->scrollDidMove();
    });
    syncStickyOverlays();
    refreshCitationOverlay();
    refreshTranslationLayersIfNearVisibleChanged();
}

void Coordinator::scrollDidMove() {
    lastScrollMotion = mediaTime();
    SoftDarkPDF::noteScrolling();
    noteScrollActivity();
    if (!pdfView) return;
    syncStickyOverlays();
    refreshCitationOverlay();
    refreshTranslationLayersIfNearVisibleChanged();
    rewindowZoomedInkRenderings();
}

}  // namespace quillar
