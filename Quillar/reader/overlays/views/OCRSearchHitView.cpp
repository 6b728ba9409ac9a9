#include "Quillar/reader/overlays/views/OCRSearchHitView.h"

#include <QPainter>

namespace quillar {

OCRSearchHitView::OCRSearchHitView(QColor softTint, QColor strongTint, QQuickItem* parent)
    : QQuickPaintedItem(parent), fill_(softTint), border_(strongTint) {
    border_.setAlphaF(0.72f);
    setAcceptedMouseButtons(Qt::NoButton);
    setOpaquePainting(false);
    setAntialiasing(true);
    setZ(zPosition);
}

void OCRSearchHitView::setFillColor(QColor color) {
    fill_ = color;
    update();
}

void OCRSearchHitView::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(border_, 1));
    painter->setBrush(fill_);
    painter->drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 2, 2);
}

}  // namespace quillar
