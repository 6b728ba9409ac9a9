#pragma once
// The outline of the selected area highlight over the pages: a dashed 2-point line (6 on, 4 off) in the
// highlight's colour, filled lightly while a drag holds it, with a white square handle on each corner. It takes no
// input: the coordinator's gestures ask handleAt.
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <optional>

#include "Quillar/reader/overlays/RectHighlightHandle.h"

namespace quillar {

class DashedRoundedFrame;

class RectHighlightEditOverlay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsFill READ showsFill WRITE setShowsFill NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)

public:
    static QColor systemYellow();

    explicit RectHighlightEditOverlay(QQuickItem* parent = nullptr);

    bool showsFill() const { return showsFill_; }
    void setShowsFill(bool shows);
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);
    QColor borderColor() const { return borderColor_; }
    // Takes effect with applyBorderColor.
    void setBorderColor(const QColor& color);
    // The outline and every handle's border take borderColor.
    void applyBorderColor();

    // The part a point in the overlay's coordinates holds, if any.
    std::optional<RectHighlightHandle> handleAt(QPointF point) const;
    DashedRoundedFrame* border() const { return border_; }
    DashedRoundedFrame* handle(RectHighlightHandle handle) const;

signals:
    void appearanceChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void layoutParts();
    void applyFill();

    bool showsFill_ = false;
    QColor fillColor_;
    QColor borderColor_;
    DashedRoundedFrame* border_ = nullptr;
    std::map<RectHighlightHandle, DashedRoundedFrame*> handles_;
};

}  // namespace quillar
