#include "Quillar/reader/overlays/views/StickyGlyphView.h"

#include <QPainter>

#include "Quillar/reader/overlays/StickyGlyphGeometry.h"

namespace quillar {

StickyGlyphView::StickyGlyphView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setZ(StickyGlyphGeometry::restingZ);
}

void StickyGlyphView::setImage(const QImage& image) {
    if (image.cacheKey() == image_.cacheKey()) return;
    image_ = image;
    update();
}

void StickyGlyphView::paint(QPainter* painter) {
    if (image_.isNull()) return;
    const QSizeF natural = image_.deviceIndependentSize();
    QSizeF fitted = natural.scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                        fitted.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image_);
}

}  // namespace quillar
