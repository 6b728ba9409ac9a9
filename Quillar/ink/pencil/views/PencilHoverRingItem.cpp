#include "Quillar/ink/pencil/views/PencilHoverRingItem.h"

#include <QPainter>
#include <QPen>

namespace quillar {

PencilHoverRingItem::PencilHoverRingItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setObjectName(QStringLiteral("pencilHoverRing"));
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setVisible(false);
    setZ(1000);
}

void PencilHoverRingItem::setLook(const Look& look) {
    look_ = look;
    // The item spans the circle and half its line on every side.
    const double extent = look.diameter + look.lineWidth;
    setPosition(look.centre - QPointF(extent / 2, extent / 2));
    setSize(QSizeF(extent, extent));
    update();
}

void PencilHoverRingItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(look_.stroke, look_.lineWidth);
    if (look_.dashLength > 0 && look_.lineWidth > 0) {
        // Qt measures dashes in line widths.
        const double dash = look_.dashLength / look_.lineWidth;
        pen.setDashPattern({dash, dash});
    }
    painter->setPen(pen);
    painter->setBrush(look_.fill.alpha() > 0 ? QBrush(look_.fill) : Qt::NoBrush);
    const double inset = look_.lineWidth / 2;
    painter->drawEllipse(QRectF(inset, inset, look_.diameter, look_.diameter));
}

}  // namespace quillar
