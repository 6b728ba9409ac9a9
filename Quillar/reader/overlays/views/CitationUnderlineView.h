#pragma once
// The underline of one citation mention, floating over the pane at z 8900 in the link colour. It takes no input.
#include <QColor>
#include <QQuickPaintedItem>

namespace quillar {

class CitationUnderlineView : public QQuickPaintedItem {
    Q_OBJECT

public:
    static constexpr double zPosition = 8900;

    explicit CitationUnderlineView(QQuickItem* parent = nullptr);

    QColor lineColor() const;
    void paint(QPainter* painter) override;
    bool contains(const QPointF&) const override { return false; }
};

}  // namespace quillar
