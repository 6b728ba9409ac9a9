#include "Quillar/reader/overlays/views/PageInkCanvasView.h"

#include <QEvent>

namespace quillar {

PageInkCanvasView::PageInkCanvasView(QQuickItem* parent) : InkCanvasItem(parent) {}

void PageInkCanvasView::setAllowsHitTesting(bool allows) {
    if (allows == allowsHitTesting_) return;
    allowsHitTesting_ = allows;
    emit allowsHitTestingChanged();
}

bool PageInkCanvasView::contains(const QPointF& point) const {
    return allowsHitTesting_ && InkCanvasItem::contains(point);
}

bool PageInkCanvasView::event(QEvent* event) {
    if (!allowsHitTesting_) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
            case QEvent::TabletMove:
            case QEvent::HoverEnter:
            case QEvent::HoverMove:
                event->ignore();
                return false;
            default: break;
        }
    }
    return InkCanvasItem::event(event);
}

}  // namespace quillar
