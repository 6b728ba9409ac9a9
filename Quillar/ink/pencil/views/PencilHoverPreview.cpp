#include "Quillar/ink/pencil/views/PencilHoverPreview.h"

#include <algorithm>

#include "Quillar/ink/pencil/views/PencilHoverRingItem.h"
#include "Quillar/ink/views/InkCanvasItem.h"

namespace quillar {

namespace {

QColor qColor(const platform::ink::Color& color, double alpha) {
    QColor c = QColor::fromRgbF(std::clamp(color.red, 0.0f, 1.0f), std::clamp(color.green, 0.0f, 1.0f),
                                std::clamp(color.blue, 0.0f, 1.0f));
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

PencilHoverPreview::PencilHoverPreview(InkCanvasItem* canvas, StyleProvider style, QObject* parent)
    : QObject(parent), canvas_(canvas), style_(std::move(style)) {
    if (!canvas) return;
    ring_ = new PencilHoverRingItem(canvas);
    connections_ << connect(canvas, &InkCanvasItem::hoverMoved, this, [this](QPointF page, qreal) {
        if (canvas_) hover(GestureState::changed, canvas_->itemPoint(page));
    });
    connections_ << connect(canvas, &InkCanvasItem::hoverEnded, this,
                            [this] { hover(GestureState::ended, {}); });
    connections_ << connect(canvas, &InkCanvasItem::proximityChanged, this, [this](bool near) {
        if (!near) hover(GestureState::ended, {});
    });
    connections_ << connect(canvas, &InkCanvasItem::drawingGestureChanged, this,
                            [this](GestureState state) { drawing(state); });
}

PencilHoverPreview::~PencilHoverPreview() { detach(); }

bool PencilHoverPreview::isRingVisible() const { return ring_ && ring_->isVisible(); }

void PencilHoverPreview::hover(GestureState state, QPointF location, double zOffset) {
    if (!canvas_) return;
    if (zOffset != 0) {
        hideRing();
        return;
    }
    if ((state == GestureState::began || state == GestureState::changed) && !penDown_) {
        if (const auto style = style_ ? style_() : std::nullopt)
            showRing(*style, location);
        else
            hideRing();
        return;
    }
    hideRing();
}

void PencilHoverPreview::drawing(GestureState state) {
    if (state == GestureState::began || state == GestureState::changed) {
        penDown_ = true;
        hideRing();
    } else {
        penDown_ = false;
    }
}

void PencilHoverPreview::showRing(const PencilHoverStyle& style, QPointF location) {
    if (!ring_) return;
    const double z = canvas_ ? canvas_->zoomScale() : 1;
    PencilHoverRingItem::Look look;
    look.centre = location;
    look.diameter = style.diameter * z;
    look.lineWidth = lineWidth * z;
    look.stroke = qColor(style.color, style.isEraser ? eraserStrokeAlpha : penStrokeAlpha);
    look.fill = style.isEraser ? QColor(Qt::transparent) : qColor(style.color, penFillAlpha);
    look.dashLength = style.isEraser ? 3 * z : 0;
    ring_->setLook(look);
    ring_->setVisible(true);
}

void PencilHoverPreview::hideRing() {
    if (ring_ && ring_->isVisible()) ring_->setVisible(false);
}

void PencilHoverPreview::detach() {
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    if (ring_) {
        ring_->setParentItem(nullptr);
        delete ring_.data();
    }
    ring_ = nullptr;
}

}  // namespace quillar
