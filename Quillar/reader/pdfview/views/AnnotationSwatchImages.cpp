#include "Quillar/reader/pdfview/views/AnnotationSwatchImages.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace quillar {

QImage AnnotationSwatchImages::swatch(const TextAnnotationRGBColor& color, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const int pixels = std::max(1, static_cast<int>(std::ceil(side * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto component = [](std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); };
    const QRectF square(0, 0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(component(color.r), component(color.g), component(color.b)));
    painter.drawEllipse(square.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.45f), 1));
    painter.drawEllipse(square.adjusted(2, 2, -2, -2));
    return image;
}

void AnnotationSwatchImages::installOn(QQuickItem& item) {
    QQmlEngine* engine = nullptr;
    for (QQuickItem* at = &item; at && !engine; at = at->parentItem()) engine = qmlEngine(at);
    if (!engine || engine->imageProvider(QString::fromLatin1(providerName))) return;
    engine->addImageProvider(QString::fromLatin1(providerName), new AnnotationSwatchImages);
}

QImage AnnotationSwatchImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QStringList parts = id.split(QLatin1Char(','));
    TextAnnotationRGBColor color;
    if (parts.size() == 3) color = {parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toLongLong()};
    const double ratio = requestedSize.width() > 0 ? requestedSize.width() / side : qApp->devicePixelRatio();
    QImage image = swatch(color, ratio);
    if (size) *size = image.size();
    return image;
}

}  // namespace quillar
