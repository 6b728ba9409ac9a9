#include "Quillar/reader/overlays/views/FreeTextLabel.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

namespace quillar {

FreeTextLabel::FreeTextLabel(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setTransformOrigin(QQuickItem::Center);
    setZ(FreeTextGeometry::labelZ);
}

void FreeTextLabel::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
    emit appearanceChanged();
}

void FreeTextLabel::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit appearanceChanged();
}

void FreeTextLabel::setFontSize(qreal size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    update();
    emit appearanceChanged();
}

void FreeTextLabel::place(const FreeTextLabelPlacement& p) {
    setRotation(0);
    setSize(QSizeF(p.width, p.height));
    setPosition(QPointF(p.center.x - p.width / 2, p.center.y - p.height / 2));
    setFontSize(p.fontSize);
    setRotation(p.itemRotation());
}

void FreeTextLabel::paint(QPainter* painter) {
    if (text_.isEmpty() || fontSize_ <= 0) return;
    // Fonts take whole pixel sizes: the text is set at a large size and scaled down, so that a zoomed label keeps
    // its exact size.
    constexpr int setSize = 100;
    const double k = fontSize_ / setSize;
    QFont font = QGuiApplication::font();
    font.setPixelSize(setSize);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->scale(k, k);
    painter->setFont(font);
    painter->setPen(color_);
    painter->drawText(QRectF(0, 0, width() / k, height() / k), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                      text_);
}

}  // namespace quillar
