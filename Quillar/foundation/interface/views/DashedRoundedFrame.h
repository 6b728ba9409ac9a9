#pragma once
// A rounded rectangle filled with a colour and stroked with a dashed line inside its edge (the drop highlight's
// frame, the outline of a selected area highlight). Dashes are given in points; no gap draws a solid line.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class DashedRoundedFrame : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fillColor MEMBER fillColor_ NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor MEMBER strokeColor_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal radius MEMBER radius_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth MEMBER lineWidth_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal dashLength MEMBER dashLength_ NOTIFY appearanceChanged)
    Q_PROPERTY(qreal gapLength MEMBER gapLength_ NOTIFY appearanceChanged)

public:
    explicit DashedRoundedFrame(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    QColor fillColor_ = Qt::transparent;
    QColor strokeColor_ = Qt::black;
    qreal radius_ = 18;
    qreal lineWidth_ = 3;
    qreal dashLength_ = 10;
    qreal gapLength_ = 6;
};

}  // namespace quillar
