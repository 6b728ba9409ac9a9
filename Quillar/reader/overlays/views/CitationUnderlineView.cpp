#include "Quillar/reader/overlays/views/CitationUnderlineView.h"

#include <QPainter>

#include "Quillar/reader/pdfview/citations/CitationUnderlineGeometry.h"

namespace quillar {

CitationUnderlineView::CitationUnderlineView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
    setZ(zPosition);
}

QColor CitationUnderlineView::lineColor() const {
    QColor link(0, 122, 255);
    link.setAlphaF(0.55f);
    return link;
}

void CitationUnderlineView::paint(QPainter* painter) {
    const auto line = CitationUnderlineGeometry::forHeight(height());
    const double y = height() - line.aboveBottom;
    QPen pen(lineColor(), line.lineWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawLine(QPointF(1, y), QPointF(width() - 1, y));
}

}  // namespace quillar
