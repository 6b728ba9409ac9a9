#include "Quillar/reader/overlays/views/RectHighlightEditOverlay.h"

#include "Quillar/foundation/interface/views/DashedRoundedFrame.h"
#include "Quillar/reader/overlays/RectHighlightGeometry.h"

namespace quillar {

namespace {

constexpr RectHighlightHandle corners[] = {RectHighlightHandle::topLeft, RectHighlightHandle::topRight,
                                           RectHighlightHandle::bottomLeft, RectHighlightHandle::bottomRight};

}  // namespace

QColor RectHighlightEditOverlay::systemYellow() { return QColor(255, 204, 0); }

RectHighlightEditOverlay::RectHighlightEditOverlay(QQuickItem* parent)
    : QQuickItem(parent), fillColor_([] {
          QColor c = systemYellow();
          c.setAlphaF(0.28);
          return c;
      }()),
      borderColor_(systemYellow()) {
    setAcceptedMouseButtons(Qt::NoButton);
    setZ(RectHighlightGeometry::outlineZ);

    border_ = new DashedRoundedFrame(this);
    border_->setProperty("radius", 0);
    border_->setProperty("lineWidth", 2);
    border_->setProperty("dashLength", 6);
    border_->setProperty("gapLength", 4);
    for (const RectHighlightHandle corner : corners) {
        auto* handle = new DashedRoundedFrame(this);
        handle->setProperty("fillColor", QColor(Qt::white));
        handle->setProperty("radius", 2);
        handle->setProperty("lineWidth", 2);
        handle->setProperty("gapLength", 0);
        handle->setZ(1);
        handles_[corner] = handle;
    }
    applyBorderColor();
    applyFill();
    layoutParts();
}

void RectHighlightEditOverlay::setShowsFill(bool shows) {
    if (shows == showsFill_) return;
    showsFill_ = shows;
    applyFill();
    emit appearanceChanged();
}

void RectHighlightEditOverlay::setFillColor(const QColor& color) {
    if (color == fillColor_) return;
    fillColor_ = color;
    applyFill();
    emit appearanceChanged();
}

void RectHighlightEditOverlay::setBorderColor(const QColor& color) {
    if (color == borderColor_) return;
    borderColor_ = color;
    emit appearanceChanged();
}

void RectHighlightEditOverlay::applyBorderColor() {
    border_->setProperty("strokeColor", borderColor_);
    for (const auto& [corner, handle] : handles_) handle->setProperty("strokeColor", borderColor_);
}

void RectHighlightEditOverlay::applyFill() {
    border_->setProperty("fillColor", showsFill_ ? fillColor_ : QColor(Qt::transparent));
}

std::optional<RectHighlightHandle> RectHighlightEditOverlay::handleAt(QPointF point) const {
    return RectHighlightGeometry::handleAt(platform::Size{width(), height()}, platform::Point{point.x(), point.y()});
}

DashedRoundedFrame* RectHighlightEditOverlay::handle(RectHighlightHandle corner) const {
    const auto found = handles_.find(corner);
    return found == handles_.end() ? nullptr : found->second;
}

void RectHighlightEditOverlay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) layoutParts();
}

void RectHighlightEditOverlay::layoutParts() {
    border_->setPosition(QPointF(0, 0));
    border_->setSize(QSizeF(width(), height()));
    const platform::Size size{width(), height()};
    for (const auto& [corner, handle] : handles_) {
        const platform::Rect f = RectHighlightGeometry::handleFrame(corner, size);
        handle->setPosition(QPointF(f.minX(), f.minY()));
        handle->setSize(QSizeF(f.width(), f.height()));
    }
}

}  // namespace quillar
