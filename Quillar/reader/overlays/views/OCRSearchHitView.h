#pragma once
// The frame around a find hit in a scanned page's recognised text: the soft find tint with a thin border in the
// strong one, floating over the pane at z 8700. It takes no input.
#include <QColor>
#include <QQuickPaintedItem>

namespace quillar {

class OCRSearchHitView : public QQuickPaintedItem {
    Q_OBJECT

public:
    static constexpr double zPosition = 8700;

    // The border colour is taken once, when the frame is made; the fill follows the appearance it is given.
    OCRSearchHitView(QColor softTint, QColor strongTint, QQuickItem* parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(QColor color);
    QColor borderColor() const { return border_; }

    void paint(QPainter* painter) override;
    bool contains(const QPointF&) const override { return false; }

private:
    QColor fill_;
    QColor border_;
};

}  // namespace quillar
