#include "Quillar/reading/surface/views/ReadingSurfaceCoordinator.h"

#include <QQuickItem>

#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/views/ReadingInkCanvasView.h"
#include "Quillar/reading/text/models/ReadingTextViewRegistry.h"

namespace quillar {

ReadingSurfaceCoordinator::ReadingSurfaceCoordinator(QQuickItem* collectionView)
    : collection_(collectionView), overlay_(new ReadingInkOverlayItem(collectionView)) {
    overlay_->setRows([weak = std::weak_ptr<ReadingSurfaceCoordinator*>(self_)](const QRectF& rect) {
        const auto self = weak.lock();
        return self ? (*self)->rows(rect) : std::vector<ReadingInkOverlayItem::Row>{};
    });
}

ReadingSurfaceCoordinator::~ReadingSurfaceCoordinator() {
    self_.reset();
    removeCanvas();
    delete overlay_.data();
}

ReadingInkCanvasView* ReadingSurfaceCoordinator::canvas() const {
    return static_cast<ReadingInkCanvasView*>(canvas_.data());
}

std::vector<ReadingInkOverlayItem::Row> ReadingSurfaceCoordinator::rows(const QRectF& rect) {
    std::vector<ReadingInkOverlayItem::Row> out;
    if (!collection_ || !inkStrokes_) return out;
    // Item frames are laid out below the column's inset.
    const QRectF shifted = rect.translated(0, -column_.verticalInset);
    const std::size_t count = std::min(column_.itemFrames.size(), column_.blocks.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& frame = column_.itemFrames[i];
        if (!frame) continue;
        const QRectF itemFrame(frame->minX(), frame->minY(), frame->width(), frame->height());
        if (!itemFrame.intersects(shifted)) continue;
        const ReadingBlock& block = column_.blocks[i];
        const Size size{frame->width(), frame->height()};
        const double scale = column_.liveTextScale;
        const auto& strokes =
            cache_->strokes(block.id, size, scale, [&] { return inkStrokes_(block, size, scale); });
        if (strokes.empty()) continue;
        out.push_back({itemFrame, strokes});
    }
    return out;
}

void ReadingSurfaceCoordinator::update(std::int64_t inkVersion) {
    if (appliedInkVersion_ == inkVersion) return;
    appliedInkVersion_ = inkVersion;
    cache_->entries.clear();
    if (overlay_) overlay_->update();
}

void ReadingSurfaceCoordinator::applyInk(const std::optional<ReadingModeInkOverlay>& overlay,
                                         platform::ink::DrawingPolicy policy) {
    if (!overlay) {
        removeCanvas();
        return;
    }
    if (!canvas_ && collection_) {
        auto* canvas = new ReadingInkCanvasView;
        canvas->setPosition(visibleRect_.topLeft());
        canvas->setSize(visibleRect_.size());
        coordinator_ = ReadingModeInkOverlay::Coordinator::make(overlay->onStrokeAdded);
        coordinator_->onPenChange = [weak = std::weak_ptr<ReadingSurfaceCoordinator*>(self_)](bool down) {
            const auto self = weak.lock();
            if (!self) return;
            (*self)->penIsDown_ = down;
            if ((*self)->onPenChange) (*self)->onPenChange(down);
        };
        canvas->setCoordinator(coordinator_);
        PencilTraceHook::shared().installRecognizer(canvas, PencilTraceSurface::reading);
        PencilTraceHook::shared().setInkEnabled(true, coordinator_);
        canvas->setParentItem(collection_);
        canvas_ = canvas;
    }
    auto* canvas = this->canvas();
    if (!canvas) return;
    canvas->setDrawingPolicy(policy);
    canvas->setTool(overlay->tool());
    PencilTraceHook::shared().logTool(overlay->tool());
    const ReadingModeInkOverlay::HoverStyle style = overlay->hoverStyle();
    coordinator_->hoverStyle = [style] { return std::optional(style); };
    coordinator_->onStrokeAdded = overlay->onStrokeAdded;
    registry_ = overlay->registry;
    if (registry_) registry_->canvasView = canvas;
}

void ReadingSurfaceCoordinator::removeCanvas() {
    if (canvas_) {
        auto* canvas = this->canvas();
        canvas->setCoordinator(nullptr);
        canvas->setParentItem(nullptr);
        if (registry_ && registry_->canvasView == canvas) registry_->canvasView = nullptr;
        delete canvas;
    }
    canvas_ = nullptr;
    if (coordinator_) {
        PencilTraceHook::shared().setInkEnabled(false, coordinator_);
        coordinator_.reset();
    }
    registry_.reset();
    if (penIsDown_) {
        penIsDown_ = false;
        if (onPenChange) onPenChange(false);
    }
}

void ReadingSurfaceCoordinator::layout(const QRectF& visibleRect) {
    visibleRect_ = visibleRect;
    if (overlay_) overlay_->setFrame(visibleRect);
    if (auto* canvas = this->canvas(); canvas && QRectF(canvas->position(), canvas->size()) != visibleRect) {
        canvas->setPosition(visibleRect.topLeft());
        canvas->setSize(visibleRect.size());
    }
}

}  // namespace quillar
