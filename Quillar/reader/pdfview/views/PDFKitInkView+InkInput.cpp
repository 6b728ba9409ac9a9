// The canvases' input state, in one pass over every page host that the pane's update runs after each change of its
// inputs: which hosts get a canvas, whether the canvases take input and show, their tool and drawing policy, and the
// one-time step that makes the view's scrolling wait for a canvas's drawing. Canvases are only ever added here.
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

void Coordinator::applyInkInputState() {
    const InkState state = inkState();
    for (const auto& [page, host] : overlayHostByPageIndex) {
        if (!host) continue;
        if (!host->canvasIfLoaded() && state.needsCanvas) installInkCanvas(*host, page, state.inputOn, state.shown);
        if (PageInkCanvasView* canvas = host->canvasIfLoaded()) {
            configureCanvas(*canvas, state);
            prioritiseCanvasDrawing(*canvas);
        }
        host->setPageInteractionEnabled(state.inputOn);
    }

    PencilTraceHook& trace = PencilTraceHook::shared();
    trace.setInkEnabled(state.inputOn, weak_from_this());
    if (state.inputOn) {
        trace.logTool(currentInkTool());
        trace.logSettings();
    }

    // No host yet (the pane has not asked for overlays): ask for the install, once per installed document.
    const PDFPaneItem* view = pdfView.data();
    if (state.needsCanvas && overlayHostByPageIndex.empty() && !didForceOverlayLayout && view && view->document()) {
        didForceOverlayLayout = true;
        scheduleOverlayInstall();
    }
}

void Coordinator::prioritiseCanvasDrawing(PageInkCanvasView& canvas) {
    if (canvas.hasScrollPriority()) return;
    PDFPaneItem* view = pdfView.data();
    if (!view) return;  // tried again at the next pass
    // The canvas draws through the view's arena, where the view's scrolling can wait for it; its recogniser there
    // is a new one, which keeps the switch of the old.
    const bool enabled = canvas.drawingGestureRecognizer().isEnabled();
    canvas.useGestureArena(&view->gestureArena(), view);
    InkDrawingRecognizer& drawing = canvas.drawingGestureRecognizer();
    drawing.setEnabled(enabled);
    view->scrollRecognizer().requireToFail(drawing);
    if (spreadPan) spreadPan->requireToFail(drawing);
    canvas.setHasScrollPriority(true);
}

}  // namespace quillar
