// The canvases follow the ink document: the coordinator is one of its canvas sinks, so drawings it pushes (undo and
// redo, sync, another pane) reach the page's canvas, and every canvas is reloaded when its revisions move. Each such
// drawing is the coordinator's own assignment, and empties the canvas's undo. A canvas in the middle of a stroke
// keeps that stroke: it goes on and joins the pushed drawing as it ends.
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/reader/overlays/views/PageInkCanvasView.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

void Coordinator::bindInkSink() {
    PageInkDocument* document = pageInkDocument();
    if (inkSinkDocument == document) return;
    if (inkSinkDocument) inkSinkDocument->removeCanvasSink(static_cast<const void*>(this));
    inkSinkDocument = document;
    if (!document) return;
    const std::weak_ptr<Coordinator> weak = weak_from_this();
    auto apply = [weak](std::int64_t page, const platform::ink::Drawing& drawing) {
        if (const auto c = weak.lock(); c && page >= INT32_MIN && page <= INT32_MAX)
            c->applySinkDrawing(int(page), drawing);
    };
    document->addCanvasSink(CanvasSink{.owner = weak, .apply = std::move(apply)});
}

void Coordinator::applySinkDrawing(int pageIndex, const platform::ink::Drawing& drawing) {
    const auto found = canvasByPageIndex.find(pageIndex);
    if (found == canvasByPageIndex.end() || !found->second) return;  // the page has no canvas (scrolled away)
    ++programmaticDrawingGeneration;
    isApplyingProgrammatically = true;
    found->second->setDrawing(drawing);
    found->second->clearUndo();
    scheduleProgrammaticDrawingEnd();
}

void Coordinator::reloadCanvasDrawings() {
    ++programmaticDrawingGeneration;
    isApplyingProgrammatically = true;
    PageInkDocument* document = pageInkDocument();
    for (const auto& [page, canvas] : canvasByPageIndex) {
        if (!canvas) continue;
        canvas->setDrawing(document ? document->drawing(page) : platform::ink::Drawing());
        canvas->clearUndo();
    }
    scheduleProgrammaticDrawingEnd();
}

void Coordinator::applyCachedInkDrawings() { reloadCanvasDrawings(); }

}  // namespace quillar
