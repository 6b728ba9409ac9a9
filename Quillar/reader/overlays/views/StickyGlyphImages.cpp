#include "Quillar/reader/overlays/views/StickyGlyphImages.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace quillar {

StickyGlyphImages& StickyGlyphImages::shared() {
    static StickyGlyphImages images;
    return images;
}

QString StickyGlyphImages::key(const TextAnnotationRGBColor& color, double scale) {
    QString scaleText = QString::number(scale, 'g', 15);
    if (!scaleText.contains(QLatin1Char('.')) && !scaleText.contains(QLatin1Char('e'))) scaleText += QStringLiteral(".0");
    return QStringLiteral("%1-%2-%3@%4").arg(color.r).arg(color.g).arg(color.b).arg(scaleText);
}

QImage StickyGlyphImages::image(const TextAnnotationRGBColor& color, double scale) {
    const QString k = key(color, scale);
    {
        std::lock_guard lock(mutex_);
        if (const auto found = images_.find(k); found != images_.end()) return found->second;
    }
    // Drawn outside the lock; two threads drawing the same key store equal images.
    QImage drawn = draw(color, scale);
    std::lock_guard lock(mutex_);
    return images_.emplace(k, std::move(drawn)).first->second;
}

QImage StickyGlyphImages::draw(const TextAnnotationRGBColor& color, double scale) {
    const double s = std::max(1.0, std::isfinite(scale) ? scale : 1.0);
    QImage image(int(std::ceil(width * s)), int(std::ceil(height * s)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(s);
    image.fill(Qt::transparent);

    const QColor fill(int(std::clamp<std::int64_t>(color.r, 0, 255)), int(std::clamp<std::int64_t>(color.g, 0, 255)),
                      int(std::clamp<std::int64_t>(color.b, 0, 255)));
    const QRectF r = QRectF(0, 0, width, height).adjusted(1, 1, -1, -1);
    const double fold = std::min(std::min(r.width(), r.height()) * 0.28, 10.0);

    QPainterPath sheet;
    sheet.moveTo(r.left(), r.top() + fold);
    sheet.lineTo(r.left(), r.bottom());
    sheet.lineTo(r.right(), r.bottom());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.left(), r.top());
    sheet.closeSubpath();

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(sheet, fill);

    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right(), r.top() + fold);
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.closeSubpath();
    QColor white(Qt::white);
    white.setAlphaF(foldAlpha);
    painter.fillPath(corner, white);

    QColor outline = fill;
    outline.setAlphaF(0.9);
    painter.strokePath(sheet, QPen(outline, 1));
    return image;
}

std::size_t StickyGlyphImages::count() const {
    std::lock_guard lock(mutex_);
    return images_.size();
}

bool StickyGlyphImages::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return images_.count(key) > 0;
}

}  // namespace quillar
