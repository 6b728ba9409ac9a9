#include "Quillar/reader/overlays/views/InkSearchOutline.h"

#include <QPainter>
#include <QPainterPath>

namespace quillar {

InkSearchOutline::InkSearchOutline(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void InkSearchOutline::setRects(std::vector<Rect> rects, double cornerRadius) {
    rects_ = std::move(rects);
    radius_ = cornerRadius;
    update();
}

void InkSearchOutline::setTint(QColor strong) {
    strong_ = strong;
    update();
}

QColor InkSearchOutline::fillColor() const {
    QColor c = strong_;
    c.setAlphaF(0.22f);
    return c;
}

QColor InkSearchOutline::strokeColor() const {
    QColor c = strong_;
    c.setAlphaF(0.9f);
    return c;
}

void InkSearchOutline::paint(QPainter* painter) {
    QPainterPath path;
    for (const Rect& r : rects_) {
        QPainterPath one;
        one.addRoundedRect(QRectF(r.minX(), r.minY(), r.width(), r.height()), radius_, radius_);
        path = path.united(one);
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, fillColor());
    painter->strokePath(path, QPen(strokeColor(), 2));
}

}  // namespace quillar
