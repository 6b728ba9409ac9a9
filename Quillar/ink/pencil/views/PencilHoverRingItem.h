#pragma once
// The hover ring itself: a circle of a given diameter centred on a point of its parent (the canvas), drawn with a
// solid line and a light fill for a pen, or a dashed line and no fill for an eraser. It never takes input.
#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>

namespace quillar {

class PencilHoverRingItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit PencilHoverRingItem(QQuickItem* parent = nullptr);

    struct Look {
        QPointF centre;
        double diameter = 0;
        double lineWidth = 1.5;
        QColor stroke;
        QColor fill;          // transparent for no fill
        double dashLength = 0;  // 0: a solid line
    };
    void setLook(const Look& look);
    const Look& look() const { return look_; }

    void paint(QPainter* painter) override;

private:
    Look look_;
};

}  // namespace quillar
