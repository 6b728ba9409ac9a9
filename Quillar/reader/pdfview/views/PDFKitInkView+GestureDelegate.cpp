// The coordinator as the delegate of its recognisers in the view's gesture arena: it names each recogniser's role,
// gathers the pane's modes and the facts under the point, and lets PDFGestureArbitration decide.
#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfview/taps/PDFGestureArbitration.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

namespace {

// Holds the coordinator weakly: the recognisers keep it alive, and once the coordinator is gone it answers as for a
// coordinator without a view (nothing begins, every touch arrives, nothing waits).
class CoordinatorGestureDelegate final : public PDFGestureDelegate {
public:
    explicit CoordinatorGestureDelegate(std::weak_ptr<Coordinator> c) : weak_(std::move(c)) {}

    bool shouldBegin(PDFGestureRecognizer& r) override {
        const auto c = weak_.lock();
        if (!c) return false;
        return PDFGestureArbitration::shouldBegin(role(*c, r), modes(*c), facts(*c, r, r.location()));
    }

    bool shouldReceive(PDFGestureRecognizer& r, const PDFPointerEvent& event) override {
        const auto locked = weak_.lock();
        if (!locked) return true;
        Coordinator& coordinator = *locked;
        const PaneGesture gesture = role(coordinator, r);
        // A mouse's other buttons belong to context menus, never to the coordinator's taps.
        if ((gesture == PaneGesture::pageTap || gesture == PaneGesture::annotationMenuTap) &&
            event.device != PDFPointerDevice::touchScreen && event.device != PDFPointerDevice::stylus &&
            !(event.buttons & PDFPointerButtons::primary))
            return false;
        if (gesture == PaneGesture::pageTap && coordinator.pdfView) coordinator.recordPageTapFlags();
        return PDFGestureArbitration::shouldReceive(gesture, modes(coordinator), facts(coordinator, r, event.viewPoint));
    }

    bool shouldRecognizeSimultaneously(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        const auto c = weak_.lock();
        if (!c) return false;
        return PDFGestureArbitration::shouldRecognizeSimultaneously(role(*c, r), role(*c, other));
    }

    bool shouldRequireFailure(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        const auto c = weak_.lock();
        if (!c) return false;
        const auto* tap = dynamic_cast<const PDFTapRecognizer*>(&other);
        return PDFGestureArbitration::shouldRequireFailure(role(*c, r), tap && tap->numberOfTapsRequired() > 1);
    }

    bool shouldBeRequiredToFail(PDFGestureRecognizer& r, PDFGestureRecognizer&) override {
        const auto c = weak_.lock();
        if (!c) return false;
        return PDFGestureArbitration::shouldBeRequiredToFail(role(*c, r), modes(*c), facts(*c, r, r.location()));
    }

private:
    static PaneGesture role(const Coordinator& coordinator, const PDFGestureRecognizer& r) {
        const PDFGestureRecognizer* p = &r;
        if (p == coordinator.pageTap) return PaneGesture::pageTap;
        if (p == coordinator.annotationMenuTap) return PaneGesture::annotationMenuTap;
        if (p == coordinator.citationMentionTap) return PaneGesture::citationMentionTap;
        if (p == coordinator.spreadPan) return PaneGesture::spreadPan;
        if (p == coordinator.stickyPlaceTap) return PaneGesture::stickyPlaceTap;
        if (p == coordinator.stickyEditTap) return PaneGesture::stickyEditTap;
        if (p == coordinator.stickyDragPan) return PaneGesture::stickyDragPan;
        if (p == coordinator.rectHighlightPress) return PaneGesture::rectHighlightPress;
        if (p == coordinator.rectHighlightDismissTap) return PaneGesture::rectHighlightDismissTap;
        if (p == coordinator.rectHighlightEditPan) return PaneGesture::rectHighlightEditPan;
        if (p == coordinator.inkStrokeLongPress) return PaneGesture::inkStrokeLongPress;
        return PaneGesture::other;
    }

    static PaneGestureModes modes(const Coordinator& coordinator) {
        PaneGestureModes m;
        m.hasView = bool(coordinator.pdfView);
        m.acceptsInkInput = coordinator.acceptsInkInput;
        m.inkEnabled = coordinator.inkEnabled;
        m.stickyPlacementEnabled = coordinator.stickyPlacementEnabled;
        m.rectHighlightEnabled = coordinator.rectHighlightEnabled;
        m.imageAnnotationEnabled = coordinator.imageAnnotationEnabled;
        m.hasSelectedRectHighlight = coordinator.selectedRectHighlightID.has_value();
        return m;
    }

    static PaneGestureFacts facts(Coordinator& coordinator, PDFGestureRecognizer& r, Point at) {
        const QPointF p(at.x, at.y);
        Coordinator* c = &coordinator;
        PaneGestureFacts f;
        f.onRectActionBar = [c, p] { return c->isPointInRectActionBar(p); };
        f.citationMention = [c, p] { return c->citationMentionAt(p); };
        f.textAnnotation = [c, p] { return c->annotationHit(p).has_value(); };
        f.linkOrWidget = [c, p] { return c->isLinkAnnotation(p); };
        f.stickyNote = [c, p] { return c->stickyNoteAt(p); };
        f.freeText = [c, p] { return c->freeTextAt(p); };
        f.rectHandle = [c, p] { return c->rectEditHandleAt(p); };
        f.rectHighlight = [c, p] { return c->rectHighlightAt(p); };
        f.atFitScale = [c] { return c->isAtFitScale(); };
        f.wantsInkOverlays = [c] { return c->wantsInkOverlays(); };
        f.panVelocity = [pan = dynamic_cast<PDFPanRecognizer*>(&r)]() -> std::optional<Point> {
            if (!pan) return std::nullopt;
            return pan->velocity();
        };
        return f;
    }

    std::weak_ptr<Coordinator> weak_;
};

}  // namespace

PDFGestureDelegate& Coordinator::gestureDelegate() { return *sharedGestureDelegate(); }

std::shared_ptr<PDFGestureDelegate> Coordinator::sharedGestureDelegate() {
    if (!gestureDelegate_) gestureDelegate_ = std::make_shared<CoordinatorGestureDelegate>(weak_from_this());
    return gestureDelegate_;
}

}  // namespace quillar
