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

class CoordinatorGestureDelegate final : public PDFGestureDelegate {
public:
    explicit CoordinatorGestureDelegate(Coordinator& c) : c_(c) {}

    bool shouldBegin(PDFGestureRecognizer& r) override {
        return PDFGestureArbitration::shouldBegin(role(r), modes(), facts(r, r.location()));
    }

    bool shouldReceive(PDFGestureRecognizer& r, const PDFPointerEvent& event) override {
        const PaneGesture gesture = role(r);
        // A mouse's other buttons belong to context menus, never to the coordinator's taps.
        if ((gesture == PaneGesture::pageTap || gesture == PaneGesture::annotationMenuTap) &&
            event.device != PDFPointerDevice::touchScreen && event.device != PDFPointerDevice::stylus &&
            !(event.buttons & PDFPointerButtons::primary))
            return false;
        if (gesture == PaneGesture::pageTap && c_.pdfView) c_.recordPageTapFlags();
        return PDFGestureArbitration::shouldReceive(gesture, modes(), facts(r, event.viewPoint));
    }

    bool shouldRecognizeSimultaneously(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        return PDFGestureArbitration::shouldRecognizeSimultaneously(role(r), role(other));
    }

    bool shouldRequireFailure(PDFGestureRecognizer& r, PDFGestureRecognizer& other) override {
        const auto* tap = dynamic_cast<const PDFTapRecognizer*>(&other);
        return PDFGestureArbitration::shouldRequireFailure(role(r), tap && tap->numberOfTapsRequired() > 1);
    }

    bool shouldBeRequiredToFail(PDFGestureRecognizer& r, PDFGestureRecognizer&) override {
        return PDFGestureArbitration::shouldBeRequiredToFail(role(r), modes(), facts(r, r.location()));
    }

private:
    PaneGesture role(const PDFGestureRecognizer& r) const {
        const PDFGestureRecognizer* p = &r;
        if (p == c_.pageTap) return PaneGesture::pageTap;
        if (p == c_.annotationMenuTap) return PaneGesture::annotationMenuTap;
        if (p == c_.citationMentionTap) return PaneGesture::citationMentionTap;
        if (p == c_.spreadPan) return PaneGesture::spreadPan;
        if (p == c_.stickyPlaceTap) return PaneGesture::stickyPlaceTap;
        if (p == c_.stickyEditTap) return PaneGesture::stickyEditTap;
        if (p == c_.stickyDragPan) return PaneGesture::stickyDragPan;
        if (p == c_.rectHighlightPress) return PaneGesture::rectHighlightPress;
        if (p == c_.rectHighlightDismissTap) return PaneGesture::rectHighlightDismissTap;
        if (p == c_.rectHighlightEditPan) return PaneGesture::rectHighlightEditPan;
        if (p == c_.inkStrokeLongPress) return PaneGesture::inkStrokeLongPress;
        return PaneGesture::other;
    }

    PaneGestureModes modes() const {
        PaneGestureModes m;
        m.hasView = bool(c_.pdfView);
        m.acceptsInkInput = c_.acceptsInkInput;
        m.inkEnabled = c_.inkEnabled;
        m.stickyPlacementEnabled = c_.stickyPlacementEnabled;
        m.rectHighlightEnabled = c_.rectHighlightEnabled;
        m.imageAnnotationEnabled = c_.imageAnnotationEnabled;
        m.hasSelectedRectHighlight = c_.selectedRectHighlightID.has_value();
        return m;
    }

    PaneGestureFacts facts(PDFGestureRecognizer& r, Point at) const {
        const QPointF p(at.x, at.y);
        Coordinator* c = &c_;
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

    Coordinator& c_;
};

}  // namespace

PDFGestureDelegate& Coordinator::gestureDelegate() {
    if (!gestureDelegate_) gestureDelegate_ = std::make_shared<CoordinatorGestureDelegate>(*this);
    return *gestureDelegate_;
}

}  // namespace quillar
