#include "Quillar/reader/softdark/models/SoftDarkRefineRefresher.h"

#include <chrono>

#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/models/SoftDarkPageNotification.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

SoftDarkRefineRefresher::SoftDarkRefineRefresher(double coalesceInterval, Refresh refresh)
    : coalesceInterval_(coalesceInterval), refresh_(std::move(refresh)) {}

SoftDarkRefineRefresher::~SoftDarkRefineRefresher() {
    if (pendingWork_) pendingWork_->cancel();
}

void SoftDarkRefineRefresher::attach(PDFPaneItem& view) {
    pdfView_ = &view;
    if (observer_) return;
    observer_ = NotificationCenter::defaultCenter().addObserver(
        SoftDarkPDF::didRefineNotification, &MainQueue::shared(),
        [weak = weak_from_this()](const Notification& notification) {
            if (const auto self = weak.lock()) self->didRefine(notification);
        });
}

void SoftDarkRefineRefresher::redrawPDFView(PDFPaneItem& view) {
    if (auto* pane = qobject_cast<SoftDarkAwarePDFView*>(&view)) {
        SoftDarkPDF::setNeedsDisplayRecursively(pane->viewTree());
        return;
    }
    for (int page : view.visiblePages()) view.redrawPage(page);
}

void SoftDarkRefineRefresher::didRefine(const Notification& notification) {
    const std::shared_ptr<SoftDarkPDFPage> page = SoftDarkPageNotification::page(notification);
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(pdfView_.data());
    if (!page || !view) return;
    const auto shown = view->softDarkDocument();
    if (!shown) return;
    if (SoftDarkPageNotification::isShowing(shown, page->document())) scheduleRefresh();
}

void SoftDarkRefineRefresher::scheduleRefresh() {
    if (SoftDarkPDF::documentInstalledRecently()) {
        refreshPending_ = false;
        if (pendingWork_) pendingWork_->cancel();
        if (SoftDarkPDF::isEnabledHere() && pdfView_ && refresh_) refresh_(*pdfView_);
        return;
    }
    if (refreshPending_) return;
    refreshPending_ = true;
    pendingWork_ = MainQueue::shared().postAfter(
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(coalesceInterval_)),
        [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->fire();
        });
}

void SoftDarkRefineRefresher::fire() {
    refreshPending_ = false;
    pendingWork_.reset();
    if (SoftDarkPDF::isEnabledHere() && pdfView_ && refresh_) refresh_(*pdfView_);
}

}  // namespace quillar
