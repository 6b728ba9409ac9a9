// Reading page drawings, the hook that reports a reader edit to ink sync, the fan-out of a changed page to every
// open canvas, and waiting for persists in flight. The drawing reads themselves are PageInkCaches' (any thread).
#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

void PageInkDocument::noteReaderEdit(TimePoint at) {
    lastEditAt_ = at;
    if (onReaderEdit_) onReaderEdit_(fileId_, lastEditAt_);
}

void PageInkDocument::addCanvasSink(CanvasSink sink) {
    const CanvasSinkID id = sink.id();
    if (id) canvasSinks_.insert_or_assign(id, std::move(sink));
}

void PageInkDocument::removeCanvasSink(CanvasSinkID id) { canvasSinks_.erase(id); }

void PageInkDocument::pushDrawingToCanvases(const Drawing& drawing, Page page, std::optional<CanvasSinkID> except) {
    canvasSinks_ = liveCanvasSinks(canvasSinks_);
    // A copy: a canvas may add or remove sinks while it is handed the drawing.
    const auto sinks = canvasSinks_;
    for (const auto& [id, sink] : sinks)
        if ((!except || id != *except) && sink.apply) sink.apply(page, drawing);
}

void PageInkDocument::awaitPendingPersists(Completion then) {
    if (inFlightPersistCount_ < 1) {
        if (then) then();
        return;
    }
    persistWaiters_.push_back(std::move(then));
}

}  // namespace quillar
