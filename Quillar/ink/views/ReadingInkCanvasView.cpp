#include "Quillar/ink/views/ReadingInkCanvasView.h"

namespace quillar {

class ReadingInkCanvasView::CanvasAccess final : public ReadingModeInkOverlay::Coordinator::Canvas {
public:
    explicit CanvasAccess(ReadingInkCanvasView& view) : view_(view) {}
    std::vector<platform::ink::Stroke> strokes() const override { return view_.drawing().strokes(); }
    // The canvas keeps no undo either: undoing on it would bring a stroke back that was handed over already (reading
    // ink is undone in the page ink document).
    void clearDrawing() override {
        view_.setDrawing(platform::ink::Drawing());
        view_.clearUndo();
    }

private:
    ReadingInkCanvasView& view_;
};

ReadingInkCanvasView::ReadingInkCanvasView(QQuickItem* parent)
    : InkCanvasItem(parent), access_(std::make_unique<CanvasAccess>(*this)) {
    setZ(layerZ);
    setContentOffset({0, 0});
    setZoomScale(1);
    setPinchEnabled(false);
    // A stroke begun here is never taken over by a scrolling or pinching ancestor.
    setKeepMouseGrab(true);
    setKeepTouchGrab(true);
    connect(this, &InkCanvasItem::drawingChanged, this, [this](bool) {
        if (const auto coordinator = coordinator_) coordinator->drawingDidChange(*access_);
    });
    connect(this, &InkCanvasItem::strokingChanged, this, [this] {
        const auto coordinator = coordinator_;
        if (!coordinator) return;
        if (isStroking())
            coordinator->didBeginUsingTool();
        else
            coordinator->didEndUsingTool();
    });
}

ReadingInkCanvasView::~ReadingInkCanvasView() { coordinator_.reset(); }

void ReadingInkCanvasView::setCoordinator(std::shared_ptr<ReadingModeInkOverlay::Coordinator> coordinator) {
    coordinator_ = std::move(coordinator);
}

void ReadingInkCanvasView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    InkCanvasItem::geometryChange(newGeometry, oldGeometry);
    if (contentSize() != newGeometry.size()) setContentSize(newGeometry.size());
}

}  // namespace quillar
