// Page layout and page turns on the pane's view: the layout's settings, re-applying it after an install, a changed
// layout from the reader, and the page turns (spread pan, edge taps, pushes) with the coordinator as their host.
#include <QQuickWindow>
#include <cmath>

#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/layout/PDFPageLayoutSettings.h"
#include "Quillar/reader/softdark/layout/PDFPageTurns.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

PDFPaneItem::DisplayMode paneMode(PDFDisplayMode mode) {
    switch (mode) {
        case PDFDisplayMode::singlePage: return PDFPaneItem::DisplayMode::SinglePage;
        case PDFDisplayMode::singlePageContinuous: return PDFPaneItem::DisplayMode::SinglePageContinuous;
        case PDFDisplayMode::twoUp: return PDFPaneItem::DisplayMode::TwoUp;
        case PDFDisplayMode::twoUpContinuous: return PDFPaneItem::DisplayMode::TwoUpContinuous;
    }
    return PDFPaneItem::DisplayMode::SinglePageContinuous;
}

// Clears the view's selection (telling the soft-dark state there is none) and drops keyboard focus.
void clearSelection(Coordinator& c, PDFPaneItem& view) {
    view.setCurrentSelection(std::nullopt);
    view.clearSelection();
    view.setHighlightedSelections({});
    c.noteSelectionPresence(false);
    view.setFocus(false);
}

// The coordinator as page turns see it; every answer is looked up afresh and is neutral once the coordinator or
// its view is gone.
class CoordinatorTurnHost final : public PDFPageTurnHost {
public:
    explicit CoordinatorTurnHost(std::weak_ptr<Coordinator> coordinator) : coordinator_(std::move(coordinator)) {}

    PDFPageLayout installedLayout() const override {
        const auto c = coordinator_.lock();
        return c ? c->installedLayout : PDFPageLayout{};
    }
    bool isAtFitScale() const override {
        const auto c = coordinator_.lock();
        return c && c->isAtFitScale();
    }
    double viewWidth() const override {
        const PDFPaneItem* view = this->view();
        return view ? view->width() : 0;
    }
    std::optional<Rect> viewFrameInWindow() const override {
        const PDFPaneItem* view = this->view();
        if (!view || !view->window()) return std::nullopt;
        const QRectF frame = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
        return Rect(frame.x(), frame.y(), frame.width(), frame.height());
    }
    std::optional<int> currentPageIndex() const override {
        const PDFPaneItem* view = this->view();
        if (!view || !view->document()) return std::nullopt;
        const int index = view->currentPageIndex();
        if (index < 0 || index >= view->pageCount()) return std::nullopt;
        return index;
    }
    int pageCount() const override {
        const PDFPaneItem* view = this->view();
        return view ? view->pageCount() : 0;
    }
    int desiredPageIndex() const override {
        const auto c = coordinator_.lock();
        return c ? c->desiredPageIndex : 0;
    }
    void clearSelection() override {
        const auto c = coordinator_.lock();
        if (c && c->pdfView) quillar::clearSelection(*c, *c->pdfView);
    }
    void goToPage(int pageIndex) override {
        if (const auto c = coordinator_.lock()) c->goToPage(pageIndex, true);
    }
    void pushToPage(int pageIndex, PDFPageTurnDirection turn, Duration duration, CubicBezierTiming timing) override {
        const auto c = coordinator_.lock();
        if (!c || !c->pdfView) return;
        // The move itself is the programmatic one of goToPage; the push then slides the new spread in.
        c->goToPage(pageIndex, true);
        if (c->pdfView && c->pdfView->currentPageIndex() >= 0)
            c->pdfView->pushToPage(c->pdfView->currentPageIndex(), turn == PDFPageTurnDirection::forward, duration,
                                   timing);
    }
    void reportUserPageChange(int pageIndex) override {
        const auto c = coordinator_.lock();
        if (c && c->onUserPageChange) c->onUserPageChange(pageIndex);
    }
    void refreshVisiblePageOverlays() override {
        if (const auto c = coordinator_.lock()) c->refreshVisiblePageOverlays();
    }

private:
    PDFPaneItem* view() const {
        const auto c = coordinator_.lock();
        return c ? c->pdfView.data() : nullptr;
    }

    std::weak_ptr<Coordinator> coordinator_;
};

// Until the pane's gestures are arbitrated as a whole, the spread pan runs beside the pane's own scrolling (a finger's
// swipe over a page at the fit scrolls nothing); a mouse drag stays the text selection's.
class SpreadPanDelegate final : public PDFGestureDelegate {
public:
    explicit SpreadPanDelegate(QPointer<PDFPaneItem> view) : view_(std::move(view)) {}
    bool shouldRecognizeSimultaneously(PDFGestureRecognizer&, PDFGestureRecognizer& other) override {
        return view_ && &other == &view_->scrollRecognizer();
    }

private:
    QPointer<PDFPaneItem> view_;
};

}  // namespace

void Coordinator::applyPDFPageLayout(PDFPaneItem& view, PDFPageLayout layout) {
    const PDFPageLayoutSettings settings = PDFPageLayoutSettings::forLayout(layout.direction, layout.pagesPerScreen);
    view.setPageLayout(paneMode(settings.displayMode),
                       settings.displayDirection == PDFDisplayDirection::vertical
                           ? PDFPaneItem::DisplayDirection::Vertical
                           : PDFPaneItem::DisplayDirection::Horizontal,
                       settings.pageBreakMargins);
    view.setMaxScaleFactor(settings.maxScaleFactor);
    view.setAutoScales(settings.autoScales);
}

PDFPageTurns& Coordinator::pageTurns() {
    if (!pageTurns_) {
        pageTurnHost_ = std::make_shared<CoordinatorTurnHost>(weak_from_this());
        pageTurns_ = std::make_shared<PDFPageTurns>(*pageTurnHost_);
    }
    return *pageTurns_;
}

void Coordinator::installSpreadPan() {
    if (spreadPan || !pdfView) return;
    spreadPan = &pageTurns().installSpreadPan(pdfView->gestureArena());
    spreadPanDelegate_ = std::make_shared<SpreadPanDelegate>(pdfView);
    spreadPan->setDelegate(spreadPanDelegate_.get());
}

void Coordinator::reapplyPageLayout() {
    if (!pdfView) return;
    applyPDFPageLayout(*pdfView, installedLayout);
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    MainQueue::shared().post([weak, view = QPointer<PDFPaneItem>(pdfView)] {
        if (!view) return;
        if (const auto c = weak.lock(); !c || c->pdfView != view) return;
        // The pages are never made smaller than the fit; a view at the fit with autoScales on keeps it on.
        const double fit = view->scaleFactorForSizeToFit();
        if (!(fit > 0)) return;
        constexpr double tolerance = 0.001;
        if (std::fabs(view->minScaleFactor() - fit) > tolerance) {
            const bool autoScaled = view->autoScales();
            const double before = view->scaleFactor();
            view->setMinScaleFactor(fit);
            if (autoScaled && std::fabs(before - fit) <= tolerance && !view->autoScales()) view->setAutoScales(true);
        }
        if (view->scaleFactor() < fit - tolerance) view->setScaleFactor(fit);
    });
}

void Coordinator::applyLayoutIfChanged(PDFScrollDirection direction, int pagesPerScreen, int pageIndex) {
    const PDFPageLayout layout{direction, pagesPerScreen};
    if (layout == installedLayout) return;
    installedLayout = layout;
    if (!pdfView) return;
    clearSelection(*this, *pdfView);
    applyPDFPageLayout(*pdfView, layout);
    if (pdfView->document()) goToPage(pageIndex, true);
    refreshVisiblePageOverlays();
}

bool Coordinator::isAtFitScale() const {
    if (!pdfView || !pdfView->document()) return false;
    return PDFPageTurns::isAtFitScale(installedLayout.direction, pdfView->viewport());
}

bool Coordinator::handleEdgeTap(double x) { return pageTurns().handleEdgeTap(x); }

bool Coordinator::turnPage(PDFPageTurnDirection turn) { return pageTurns().turnPage(turn); }

std::optional<PendingPageTurn> Coordinator::pendingTurn() const {
    return pageTurns_ ? pageTurns_->pendingTurn() : std::nullopt;
}

void Coordinator::dropPendingTurn() {
    if (pageTurns_) pageTurns_->dropPendingTurn();
}

}  // namespace quillar
