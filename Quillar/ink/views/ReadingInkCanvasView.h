#pragma once
// The writing canvas of reading mode: an ink canvas laid over the reading column at z 1001 (above the stored-ink
// overlay) that never keeps ink. It is transparent, never scrolls or zooms (its content is always its own bounds)
// and never mirrors for right-to-left layouts. A press it takes stays its own, so drawing wins over the column's
// scrolling and pinching. Its changes go to the reading coordinator, which hands finished strokes over and empties
// it.
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "Quillar/ink/reading/ReadingModeInkOverlay.h"
#include "Quillar/ink/views/InkCanvasItem.h"

namespace quillar {

class ReadingInkCanvasView : public InkCanvasItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr qreal layerZ = 1001;

    explicit ReadingInkCanvasView(QQuickItem* parent = nullptr);
    ~ReadingInkCanvasView() override;

    // The coordinator told of drawing changes and tool use (held by the surface; none detaches it).
    void setCoordinator(std::shared_ptr<ReadingModeInkOverlay::Coordinator> coordinator);
    const std::shared_ptr<ReadingModeInkOverlay::Coordinator>& coordinator() const { return coordinator_; }

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    class CanvasAccess;
    std::unique_ptr<CanvasAccess> access_;
    std::shared_ptr<ReadingModeInkOverlay::Coordinator> coordinator_;
};

}  // namespace quillar
