#include "Quillar/ink/views/ReadingInkOverlayItem.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace quillar {

namespace {

QColor qColor(const platform::ink::Color& c) {
    auto unit = [](float v) { return std::clamp(double(v), 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)), float(unit(c.alpha)));
}

}  // namespace

ReadingInkOverlayItem::ReadingInkOverlayItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setZ(layerZ);
    setFillColor(Qt::transparent);
    setOpaquePainting(false);
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);
    setAcceptHoverEvents(false);
    setEnabled(false);  // never a target of input or focus
}

void ReadingInkOverlayItem::setFrame(const QRectF& frame) {
    if (frame == this->frame()) return;
    setPosition(frame.topLeft());
    setSize(frame.size());
    update();
}

void ReadingInkOverlayItem::paint(QPainter* painter) {
    if (painter) draw(*painter, frame(), rows_);
}

int ReadingInkOverlayItem::draw(QPainter& painter, const QRectF& frame, const RowsFunction& rows) {
    if (!(frame.height() > 0) || !rows) return 0;
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF around(frame.x(), frame.y() - frame.height(), frame.width(), 3 * frame.height());
    int drawn = 0;
    for (const Row& row : rows(around)) {
        const QPointF origin = row.frame.topLeft() - frame.topLeft();
        for (const ReadingInkRenderStroke& stroke : row.strokes) {
            if (stroke.points.size() < 2) continue;
            QPen pen(qColor(stroke.color), stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            QPainterPath path(origin + QPointF(stroke.points.front().x, stroke.points.front().y));
            for (std::size_t i = 1; i < stroke.points.size(); ++i)
                path.lineTo(origin + QPointF(stroke.points[i].x, stroke.points[i].y));
            painter.drawPath(path);
            ++drawn;
        }
    }
    return drawn;
}

}  // namespace quillar
