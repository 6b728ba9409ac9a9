// Taps on the pages: the plain page tap the reader hears of, the tap that opens an annotation's edit menu, the hit
// tests behind them, and the view's own taps made to wait for the coordinator's.
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/taps/AnnotationHitTest.h"
#include "Quillar/reader/pdfview/taps/PageTapRule.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

double mediaTime() { return std::chrono::duration<double>(Clock::shared().now().time_since_epoch()).count(); }

QPointF qpoint(const Point& p) { return {p.x, p.y}; }

bool toolsIdle(const Coordinator& c) {
    return c.acceptsInkInput && !c.inkEnabled && !c.stickyPlacementEnabled && !c.rectHighlightEnabled &&
           !c.imageAnnotationEnabled;
}

// The view's own delegate of its link tap, but for taps that must leave the selection alone.
class NativeTapGuard final : public PDFGestureDelegate {
public:
    NativeTapGuard(const std::weak_ptr<Coordinator>& coordinator, PDFGestureDelegate* inner)
        : coordinator_(coordinator), inner_(inner) {}

    bool shouldBegin(PDFGestureRecognizer& r) override {
        if (const auto c = coordinator_.lock(); c && c->nativeTapKeepsSelection(qpoint(r.location()))) return false;
        return !inner_ || inner_->shouldBegin(r);
    }
    bool shouldReceive(PDFGestureRecognizer& r, const PDFPointerEvent& e) override {
        return !inner_ || inner_->shouldReceive(r, e);
    }
    bool shouldRecognizeSimultaneously(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        // The coordinator's own taps and presses are not called off by the view's tap ending first (those it must
        // yield to, it waits for).
        if (const auto c = coordinator_.lock()) {
            const PDFGestureRecognizer* own[] = {c->stickyPlaceTap,     c->stickyEditTap,           c->stickyDragPan,
                                                 c->rectHighlightPress, c->rectHighlightDismissTap, c->rectHighlightEditPan,
                                                 c->inkStrokeLongPress, c->pageTap};
            for (const PDFGestureRecognizer* o : own)
                if (o == &other) return true;
        }
        return inner_ && inner_->shouldRecognizeSimultaneously(r, other);
    }
    bool shouldRequireFailure(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        return inner_ && inner_->shouldRequireFailure(r, other);
    }
    bool shouldBeRequiredToFail(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        return inner_ && inner_->shouldBeRequiredToFail(r, other);
    }

private:
    std::weak_ptr<Coordinator> coordinator_;
    PDFGestureDelegate* inner_;
};

// Keeps a delegate alive as long as the view whose recogniser asks it (a child of the view, it goes after the view's
// gesture arena).
class DelegateKeeper final : public QObject {
public:
    DelegateKeeper(std::shared_ptr<PDFGestureDelegate> delegate, QObject* parent)
        : QObject(parent), delegate_(std::move(delegate)) {}

private:
    std::shared_ptr<PDFGestureDelegate> delegate_;
};

}  // namespace

void Coordinator::installPageTap() {
    if (pageTap || !pdfView) return;
    PDFTapRecognizer& tap = pdfView->gestureArena().add<PDFTapRecognizer>();
    tap.setName("coordinator.pageTap");
    tap.setDelegate(&gestureDelegate());
    tap.setCancelsTouchesInView(false);
    tap.setAllowedTouchTypes({PDFTouchType::direct});
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    tap.onStateChange([weak, delegate = sharedGestureDelegate()](PDFGestureRecognizer& r) {
        if (const auto c = weak.lock()) c->handlePageTap(r);
    });
    pageTap = &tap;
}

void Coordinator::installPageGestures() {
    installSpreadPan();
    installStickyGestures();
    installRectHighlightGestures();
    installAnnotationMenu();
    installCitationMentionTap();
    installInkStrokeLongPress();
    attachPointerContextMenu();
    if (rectHighlightDismissTap && annotationMenuTap) rectHighlightDismissTap->requireToFail(*annotationMenuTap);
    deferNativeTaps();
}

void Coordinator::applyGestureSwitches() {
    // The tool modes are read by the arbitration as each gesture starts; views made since may bring new taps.
    deferNativeTaps();
}

void Coordinator::installAnnotationMenu() {
    if (!pdfView || annotationMenuTap) return;
    PDFTapRecognizer& tap = pdfView->gestureArena().add<PDFTapRecognizer>();
    tap.setName("coordinator.annotationMenuTap");
    tap.setDelegate(&gestureDelegate());
    tap.setCancelsTouchesInView(true);
    tap.setAllowedTouchTypes({PDFTouchType::direct, PDFTouchType::pencil});
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    tap.onStateChange([weak, delegate = sharedGestureDelegate()](PDFGestureRecognizer& r) {
        if (const auto c = weak.lock()) c->handleAnnotationMenuTap(r);
    });
    annotationMenuTap = &tap;
}

void Coordinator::deferNativeTaps() {
    if (!annotationMenuTap || !pdfView) return;
    std::vector<PDFGestureRecognizer*> waitFor{annotationMenuTap};
    if (citationMentionTap) waitFor.push_back(citationMentionTap);
    if (stickyEditTap) waitFor.push_back(stickyEditTap);  // a click on a note's glyph opens the note
    if (inkStrokeLongPress) waitFor.push_back(inkStrokeLongPress);  // a hold on ink opens its menu, no tap follows
    const std::set<const PDFGestureRecognizer*> own{stickyPlaceTap,     stickyEditTap,         stickyDragPan,
                                                    rectHighlightPress, rectHighlightEditPan,  rectHighlightDismissTap,
                                                    annotationMenuTap,  citationMentionTap,    pageTap};
    PDFTapRecognizer& linkTap = pdfView->linkTapRecognizer();
    if (!dynamic_cast<NativeTapGuard*>(linkTap.delegate())) {
        auto guard = std::make_shared<NativeTapGuard>(weak_from_this(), linkTap.delegate());
        linkTap.setDelegate(guard.get());
        new DelegateKeeper(guard, pdfView.data());
    }
    for (PDFTapRecognizer* native : {&linkTap, &pdfView->wordDoubleTapRecognizer(),
                                     &pdfView->zoomDoubleTapRecognizer()}) {
        if (own.count(native) || !suppressedNativeTaps.insert(native).second) continue;
        for (PDFGestureRecognizer* tap : waitFor) native->requireToFail(*tap);
    }
}

bool Coordinator::nativeTapKeepsSelection(QPointF viewPoint) const {
    if (!pdfView || !pdfView->currentSelection() || isLinkAnnotation(viewPoint)) return false;
    return !pageTapBeganOnSelection || selectionContainsPoint(*pdfView->currentSelection(), viewPoint);
}

void Coordinator::recordPageTapFlags() {
    if (!pdfView) return;
    pageTapBeganOnSelection = pdfView->currentSelection().has_value();
    const PDFPaneViewport& viewport = pdfView->viewport();
    PageTapScrollState state;
    state.dragging = viewport.isDragging();
    state.decelerating = viewport.isDecelerating();
    state.zooming = viewport.isZooming();
    state.zoomBouncing = viewport.isZoomBouncing();
    state.now = mediaTime();
    state.lastScrollMotion = lastScrollMotion;
    pageTapStopsScroll = quillar::pageTapStopsScroll(state);
}

void Coordinator::handlePageTap(PDFGestureRecognizer& recognizer) {
    if (recognizer.state() != GestureState::ended || !pdfView) return;
    const QPointF at = qpoint(recognizer.location());
    const auto& selection = pdfView->currentSelection();
    PageTapFacts facts;
    facts.beganOnSelection = pageTapBeganOnSelection;
    facts.stopsScroll = pageTapStopsScroll;
    facts.hasSelectionNow = selection.has_value();
    facts.tapOnSelection = selection && pageTapBeganOnSelection && selectionContainsPoint(*selection, at);
    facts.toolsIdle = toolsIdle(*this);
    const PageTapOutcome outcome = decidePageTap(facts, [this, at] { return handleEdgeTap(at.x()); });
    if (outcome.clearSelection && pdfView) pdfView->clearSelection();
    if (outcome.report && onPageTap) onPageTap(*outcome.report);
}

bool Coordinator::selectionContainsPoint(const platform::PDFSelection& selection, QPointF viewPoint) const {
    if (!pdfView) return false;
    const std::vector<std::size_t> pages = selection.pages();
    const std::vector<platform::PDFSelection> tested =
        pages.size() == 1 ? selection.selectionsByLine() : std::vector<platform::PDFSelection>{selection};
    std::vector<Rect> rects;
    for (const platform::PDFSelection& part : tested) {
        for (std::size_t page : pages) {
            const Rect bounds = part.bounds(page);
            if (bounds.isNull()) continue;
            if (const auto rect = pdfView->convertFromPage(bounds, static_cast<int>(page)))
                rects.push_back(Rect(rect->x(), rect->y(), rect->width(), rect->height()));
        }
    }
    return selectionRectsContain(rects, Point{viewPoint.x(), viewPoint.y()});
}

std::optional<std::string> Coordinator::annotationHit(QPointF viewPoint) const {
    if (!pdfView || !pdfView->document() || !annotationDocument) return std::nullopt;
    const std::optional<int> page = pdfView->pageIndex(viewPoint, true);
    if (!page || *page < 0 || *page >= pdfView->pageCount()) return std::nullopt;
    const std::optional<Point> pagePoint = pdfView->convertToPage(viewPoint, *page);
    if (!pagePoint) return std::nullopt;
    return quillar::annotationHit(annotationDocument->liveAnnotations(), *page, *pagePoint,
                                  pendingDeletedAnnotationIDs);
}

bool Coordinator::isLinkAnnotation(QPointF viewPoint) const {
    if (!pdfView || !pdfView->document()) return false;
    const std::optional<int> page = pdfView->pageIndex(viewPoint, false);
    if (!page || *page < 0 || *page >= pdfView->pageCount()) return false;
    const std::optional<Point> pagePoint = pdfView->convertToPage(viewPoint, *page);
    if (!pagePoint) return false;
    const platform::PDFPage pdfPage = pdfView->document()->page(static_cast<std::size_t>(*page));
    std::vector<Rect> linkRects;
    for (const platform::PDFLink& link : pdfPage.links()) linkRects.push_back(link.rect);
    return isLinkOrWidgetAt(linkRects, pdfPage.formWidgetRects(), *pagePoint);
}

void Coordinator::handleAnnotationMenuTap(PDFGestureRecognizer& recognizer) {
    if (recognizer.state() != GestureState::ended || !pdfView) return;
    const QPointF at = qpoint(recognizer.location());
    const std::optional<std::string> id = annotationHit(at);
    if (!id) return;
    bool show = false;
    if (isRectHighlightAnnotation(*id)) {
        selectedRectHighlightID = *id;
        refreshRectEditOverlay();
        show = toolsIdle(*this);
    } else {
        show = acceptsInkInput && !inkEnabled && !stickyPlacementEnabled;
        if (show) clearRectHighlightSelection();
    }
    if (show) showAnnotationMenu(*id, at);
}

}  // namespace quillar
