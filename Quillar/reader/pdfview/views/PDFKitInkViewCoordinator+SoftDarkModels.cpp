// The coordinator's soft-dark models: the transition cover over the pane at installs and layout changes, the
// prewarmer around the current page, the refresher that redraws on refined pages, the layout probe and the zoom
// snapshot overlay; and the opening page's bake at an install.
#include <algorithm>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/models/PDFZoomSnapshotOverlay.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/models/SoftDarkLayoutProbe.h"
#include "Quillar/reader/softdark/models/SoftDarkPrewarmer.h"
#include "Quillar/reader/softdark/models/SoftDarkRefineRefresher.h"
#include "Quillar/reader/softdark/models/SoftDarkTransitionCover.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

SoftDarkTransitionCover& Coordinator::softDarkTransitionCover() {
    if (!transitionCover_) transitionCover_ = std::make_shared<SoftDarkTransitionCover>();
    return *transitionCover_;
}

SoftDarkRefineRefresher& Coordinator::softDarkRefineRefresher() {
    if (!refineRefresher_) refineRefresher_ = std::make_shared<SoftDarkRefineRefresher>();
    return *refineRefresher_;
}

SoftDarkLayoutProbe& Coordinator::softDarkLayoutProbe() {
    if (!layoutProbe_) layoutProbe_ = std::make_shared<SoftDarkLayoutProbe>();
    return *layoutProbe_;
}

PDFZoomSnapshotOverlay& Coordinator::zoomOverlay() {
    if (!zoomOverlay_) zoomOverlay_ = std::make_shared<PDFZoomSnapshotOverlay>();
    return *zoomOverlay_;
}

void Coordinator::forceLightInterfaceStyle() {}

void Coordinator::prepareOpeningCover() {
    SoftDarkTransitionCover& cover = softDarkTransitionCover();
    cover.useOpeningSettle = true;
    cover.onDidHide = [weak = weak_from_this()] {
        const auto c = weak.lock();
        if (c && c->pdfView) c->installPageOverlaysIfNeeded();
    };
}

void Coordinator::bakeOpeningPage(int pageIndex) {
    if (!softDarkDocument || pageIndex < 0) return;
    SoftDarkPDF::bakeOpeningPage(static_cast<std::size_t>(pageIndex), *softDarkDocument);
}

void Coordinator::showTransitionCover() {
    SoftDarkTransitionCover& cover = softDarkTransitionCover();
    if (pdfView) cover.pdfView = pdfView;
    cover.show();
}

void Coordinator::hideTransitionCover(bool animated) { softDarkTransitionCover().hide(animated); }

void Coordinator::kickSoftDarkPrewarmer(Duration delay) {
    if (softDarkPrewarmer) softDarkPrewarmer->scheduleKick(delay);
}

void Coordinator::attachZoomOverlay(bool active) {
    PDFZoomSnapshotOverlay& overlay = zoomOverlay();
    if (pdfView) overlay.attach(*pdfView);
    overlay.isActive = active;
}

void Coordinator::makeSoftDarkPrewarmer() {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    if (!view) return;
    softDarkPrewarmer = std::make_shared<SoftDarkPrewarmer>();
    softDarkPrewarmer->attach(*view);
}

void Coordinator::attachSoftDarkRefineRefresher() {
    if (pdfView) softDarkRefineRefresher().attach(*pdfView);
}

void Coordinator::attachTransitionCoverView() { softDarkTransitionCover().pdfView = pdfView; }

void Coordinator::observeLayoutChurn() {
    SoftDarkLayoutProbe& probe = softDarkLayoutProbe();
    probe.onLayoutChurn = [weak = weak_from_this()] {
        if (const auto c = weak.lock()) c->showTransitionCover();
    };
    if (pdfView) probe.observe(*pdfView);
}

std::vector<std::string> Coordinator::softDarkPageStates() const {
    std::vector<std::string> states;
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView.data());
    if (!view) return states;
    const auto document = view->softDarkDocument();
    if (!document) return states;
    SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
    for (int index : view->visiblePages()) {
        if (index < 0) continue;
        const auto page = document->page(static_cast<std::size_t>(index));
        if (!page) continue;
        const std::string token = page->cacheToken();
        // entry() answers for the current generation only and drops a stale entry it finds.
        const char* state = cache.entry(token) ? "bake" : cache.proxyImage(token) ? "proxy" : "none";
        states.push_back("p" + std::to_string(index) + "=" + state);
    }
    return states;
}

}  // namespace quillar
