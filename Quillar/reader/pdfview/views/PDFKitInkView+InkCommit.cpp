// What a canvas's drawing change becomes: nothing when the coordinator assigned the drawing itself; strokes drawn
// with the armed highlight pen go to text capture; otherwise the new drawing (strokes with their transforms applied)
// is the page's ink, committed into the ink document's caches at once and recorded by it on the main queue. New
// strokes are traced and counted for usage; erases are traced.
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/overlays/views/PageOverlayHost.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "Quillar/telemetry/QuillarMilestones.h"
#include "Quillar/telemetry/QuillarUsageMeter.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

void Coordinator::handleCanvasDrawingChange(PageInkCanvasView& canvas) {
    if (isApplyingProgrammatically) return;  // the coordinator's own assignment
    PageInkDocument* document = pageInkDocument();
    const int page = canvas.tag();
    if (page < 0) return;
    const std::size_t previous = document ? document->drawing(page).strokes().size() : 0;
    traceAddedStroke(canvas, previous);
    const std::size_t current = canvas.drawing().strokes().size();
    if (highlightPenArmed) {
        // A change made with the highlight pen is never page ink.
        if (current > previous) handleHighlightPenStrokes(canvas);
        return;
    }
    if (!document) return;
    if (current > previous) {
        MainQueue::shared().post([fileId = document->fileId()] { recordInkStrokeUsage(fileId); });
    }
    commitPageDrawing(page, bakeStrokeTransforms(canvas.drawing()), static_cast<const void*>(this));
}

void Coordinator::traceAddedStroke(PageInkCanvasView& canvas, std::size_t previousCount) {
    const auto& strokes = canvas.drawing().strokes();
    const std::size_t count = strokes.size();
    PencilTraceHook& trace = PencilTraceHook::shared();
    if (count > previousCount && count > 0) {
        const PDFPaneItem* view = pdfView.data();
        const auto* host = qobject_cast<const PageOverlayHost*>(canvas.parentItem());
        trace.recordStroke(strokes.back(), PencilTraceSurface::pdf, canvas.tag(),
                           view ? std::optional<double>(view->scaleFactor()) : std::nullopt,
                           host ? std::optional<double>(host->inkRendering().scale) : std::nullopt);
    } else if (count < previousCount) {
        trace.recordErase(PencilTraceSurface::pdf, canvas.tag(), int(previousCount - count));
    }
}

void Coordinator::commitPageDrawing(int pageIndex, const platform::ink::Drawing& drawing,
                                    std::optional<const void*> origin) {
    PageInkDocument* document = pageInkDocument();
    if (!document) return;
    // The first half runs now under the document's cache lock (undone strokes filtered out, the page's drawing,
    // page count, epoch and content version); the recording is posted to the main queue.
    document->changePage(pageIndex, drawing, {}, std::nullopt, origin);
}

void Coordinator::recordInkStrokeUsage(const std::string& fileId) {
    QuillarUsageMeter::shared().countPdfStroke();
    QuillarMilestones::shared().record(QuillarMilestones::Step::firstInk);
    ReadingBehavior::shared().recordInkStroke(fileId);  // only while the paper has a session
}

}  // namespace quillar
