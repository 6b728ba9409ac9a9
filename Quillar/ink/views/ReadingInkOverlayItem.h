#pragma once
// The one transparent item over the reading column that draws stored reading ink. It asks its rows function for the
// rows around its frame (one frame height above and below, so that ink of rows partly outside is drawn), each with
// its render strokes in row coordinates, and strokes them as polylines with round caps and joins. It takes no input
// (touches pass through) and sits at z 1000, under the writing canvas. Main thread only.
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

#include "Quillar/ink/reading/ReadingInkRenderStroke.h"

class QPainter;

namespace quillar {

class ReadingInkOverlayItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT

public:
    struct Row {
        QRectF frame;  // in the overlay's parent's coordinates
        std::vector<ReadingInkRenderStroke> strokes;
    };
    // A rectangle in the parent's coordinates to the rows that meet it.
    using RowsFunction = std::function<std::vector<Row>(const QRectF&)>;

    static constexpr qreal layerZ = 1000;

    explicit ReadingInkOverlayItem(QQuickItem* parent = nullptr);

    const RowsFunction& rows() const { return rows_; }
    void setRows(RowsFunction rows) { rows_ = rows ? std::move(rows) : RowsFunction([](const QRectF&) {
        return std::vector<Row>{};
    }); }

    // Places the overlay (parent coordinates); redraws only when the origin or the size changed.
    void setFrame(const QRectF& frame);
    QRectF frame() const { return QRectF(position(), size()); }

    void paint(QPainter* painter) override;
    // Draws the rows around `frame` into a painter whose origin is the frame's top left; how many strokes it drew.
    // Nothing when the frame has no height.
    static int draw(QPainter& painter, const QRectF& frame, const RowsFunction& rows);

private:
    RowsFunction rows_ = [](const QRectF&) { return std::vector<Row>{}; };
};

}  // namespace quillar
