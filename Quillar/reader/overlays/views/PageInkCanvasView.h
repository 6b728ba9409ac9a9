#pragma once
// A page's ink canvas in the PDF view: an ink canvas that takes no input until its owner allows it, remembers
// whether the view's scrolling already waits for its drawing, and is always laid out left to right (ink is placed
// in page points, which a mirrored layout would flip).
#include <QtQml/qqmlregistration.h>

#include "Quillar/ink/views/InkCanvasItem.h"

namespace quillar {

class PageInkCanvasView : public InkCanvasItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool allowsHitTesting READ allowsHitTesting WRITE setAllowsHitTesting NOTIFY allowsHitTestingChanged)

public:
    explicit PageInkCanvasView(QQuickItem* parent = nullptr);

    // When off the canvas never takes a touch, a click or a pen.
    bool allowsHitTesting() const { return allowsHitTesting_; }
    void setAllowsHitTesting(bool allows);
    // Set once the view's scrolling has been made to wait for this canvas's drawing.
    bool hasScrollPriority() const { return hasScrollPriority_; }
    void setHasScrollPriority(bool has) { hasScrollPriority_ = has; }
    // The index of the page the canvas draws on (-1 until its owner sets it).
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Always left to right; setting another direction has no effect.
    Qt::LayoutDirection layoutDirection() const { return Qt::LeftToRight; }
    void setLayoutDirection(Qt::LayoutDirection) {}

    bool contains(const QPointF& point) const override;

signals:
    void allowsHitTestingChanged();

protected:
    bool event(QEvent* event) override;

private:
    bool allowsHitTesting_ = false;
    bool hasScrollPriority_ = false;
    int tag_ = -1;
};

}  // namespace quillar
