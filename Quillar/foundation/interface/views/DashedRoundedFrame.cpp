#include "Quillar/foundation/interface/views/DashedRoundedFrame.h"

#include <QPainter>
#include <QPen>

namespace quillar {

DashedRoundedFrame::DashedRoundedFrame(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &DashedRoundedFrame::appearanceChanged, this, [this] { update(); });
}

void DashedRoundedFrame::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, width(), height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(fillColor_);
    painter->drawRoundedRect(bounds, radius_, radius_);

    if (lineWidth_ <= 0) return;
    // Stroked inside the shape: the line's centre runs half its width in from the edge.
    const qreal inset = lineWidth_ / 2;
    QPen pen(strokeColor_, lineWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    pen.setCapStyle(Qt::FlatCap);
    // A pen's dashes count in line widths; without gaps the line is solid.
    if (gapLength_ > 0 && dashLength_ > 0) pen.setDashPattern({dashLength_ / lineWidth_, gapLength_ / lineWidth_});
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal r = std::max<qreal>(0, radius_ - inset);
    painter->drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), r, r);
}

}  // namespace quillar
