#include "Quillar/reader/pdfview/taps/PDFGestureArbitration.h"

#include <cmath>

namespace quillar {

namespace {

bool ask(const std::function<bool()>& fact) { return fact && fact(); }

bool stickyDragAllowed(const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!m.free() || m.areaMode()) return false;
    return ask(f.stickyNote) || ask(f.freeText);
}

bool stickyEditAllowed(const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!m.free() || m.areaMode()) return false;
    return ask(f.stickyNote);
}

bool stickyPlaceAllowed(const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!m.stickyPlacementEnabled || !m.acceptsInkInput || m.areaMode()) return false;
    return !ask(f.stickyNote);
}

bool annotationMenuAllowed(const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!ask(f.textAnnotation)) return false;
    return m.free() && !m.stickyPlacementEnabled;
}

}  // namespace

bool PDFGestureArbitration::shouldBegin(PaneGesture g, const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!m.hasView) return false;
    if (ask(f.onRectActionBar)) return false;
    switch (g) {
        case PaneGesture::citationMentionTap: return ask(f.citationMention);
        case PaneGesture::spreadPan: {
            if (!ask(f.atFitScale) || !f.panVelocity) return false;
            const auto velocity = f.panVelocity();
            return velocity && std::fabs(velocity->y) < std::fabs(velocity->x);
        }
        case PaneGesture::pageTap:
            if (m.stickyPlacementEnabled || m.areaMode() || ask(f.linkOrWidget)) return false;
            if (ask(f.citationMention) || ask(f.textAnnotation) || ask(f.stickyNote) || ask(f.freeText)) return false;
            return !ask(f.rectHandle);
        case PaneGesture::annotationMenuTap: return annotationMenuAllowed(m, f);
        case PaneGesture::stickyPlaceTap: return stickyPlaceAllowed(m, f);
        case PaneGesture::stickyEditTap: return stickyEditAllowed(m, f);
        case PaneGesture::rectHighlightPress:
            if (!m.areaMode() || !m.acceptsInkInput || m.stickyPlacementEnabled || m.inkEnabled) return false;
            return !ask(f.rectHighlight) && !ask(f.rectHandle);
        case PaneGesture::rectHighlightEditPan:
            if (!m.free() || m.stickyPlacementEnabled) return false;
            return ask(f.rectHandle) || ask(f.rectHighlight);
        case PaneGesture::rectHighlightDismissTap:
            if (!m.hasSelectedRectHighlight || !m.free() || m.stickyPlacementEnabled) return false;
            return !ask(f.rectHandle) && !ask(f.rectHighlight);
        case PaneGesture::inkStrokeLongPress: return ask(f.wantsInkOverlays) && !m.areaMode();
        case PaneGesture::stickyDragPan: return stickyDragAllowed(m, f);
        case PaneGesture::other: return true;
    }
    return true;
}

bool PDFGestureArbitration::shouldReceive(PaneGesture g, const PaneGestureModes& m, const PaneGestureFacts& f) {
    if (!m.hasView) return true;
    switch (g) {
        case PaneGesture::pageTap: return true;
        case PaneGesture::citationMentionTap: return ask(f.citationMention);
        case PaneGesture::annotationMenuTap: return annotationMenuAllowed(m, f);
        case PaneGesture::stickyDragPan: return stickyDragAllowed(m, f);
        case PaneGesture::stickyEditTap: return stickyEditAllowed(m, f);
        case PaneGesture::stickyPlaceTap: return stickyPlaceAllowed(m, f);
        case PaneGesture::rectHighlightEditPan:
            if (!m.free() || m.stickyPlacementEnabled || ask(f.onRectActionBar)) return false;
            return ask(f.rectHandle) || ask(f.rectHighlight);
        default: return true;
    }
}

bool PDFGestureArbitration::shouldRecognizeSimultaneously(PaneGesture a, PaneGesture b) {
    const auto exclusive = [](PaneGesture g) {
        return g == PaneGesture::annotationMenuTap || g == PaneGesture::citationMentionTap ||
               g == PaneGesture::stickyDragPan || g == PaneGesture::stickyEditTap ||
               g == PaneGesture::rectHighlightPress || g == PaneGesture::rectHighlightEditPan;
    };
    return !exclusive(a) && !exclusive(b);
}

bool PDFGestureArbitration::shouldRequireFailure(PaneGesture g, bool otherIsMultiTap) {
    return g == PaneGesture::pageTap && otherIsMultiTap;
}

bool PDFGestureArbitration::shouldBeRequiredToFail(PaneGesture g, const PaneGestureModes& m,
                                                   const PaneGestureFacts& f) {
    if (!m.hasView) return false;
    switch (g) {
        case PaneGesture::stickyDragPan: return stickyDragAllowed(m, f);
        case PaneGesture::rectHighlightPress: return m.areaMode() && m.acceptsInkInput;
        case PaneGesture::rectHighlightEditPan:
            return m.free() && !m.stickyPlacementEnabled && (ask(f.rectHandle) || ask(f.rectHighlight));
        default: return false;
    }
}

}  // namespace quillar
