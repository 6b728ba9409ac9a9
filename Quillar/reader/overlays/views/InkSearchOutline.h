#pragma once
// The outline of handwriting that matches a find query: rounded rectangles, filled and stroked in the find tint,
// drawn over a page in its overlay host's points. It takes no input.
#include <QColor>
#include <QQuickPaintedItem>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

class InkSearchOutline : public QQuickPaintedItem {
    Q_OBJECT

public:
    explicit InkSearchOutline(QQuickItem* parent = nullptr);

    // Rectangles already grown for the outline; drawn with rounded corners.
    void setRects(std::vector<Rect> rects, double cornerRadius);
    const std::vector<Rect>& rects() const { return rects_; }
    void setTint(QColor strong);
    QColor fillColor() const;
    QColor strokeColor() const;

    void paint(QPainter* painter) override;
    bool contains(const QPointF&) const override { return false; }

private:
    std::vector<Rect> rects_;
    double radius_ = 6;
    QColor strong_{Qt::red};
};

}  // namespace quillar
