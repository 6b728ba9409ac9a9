#pragma once
// The label of a free-text box floating over the pages: the box's text in its colour, wrapped over as many lines as
// it needs, on a clear background; it takes no input. Placed, sized and turned by the coordinator.
#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Quillar/reader/overlays/FreeTextGeometry.h"

namespace quillar {

class FreeTextLabel : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY appearanceChanged)

public:
    explicit FreeTextLabel(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    qreal fontSize() const { return fontSize_; }
    void setFontSize(qreal size);

    // Frame, font size and rotation of a placement.
    void place(const FreeTextLabelPlacement& placement);
    void paint(QPainter* painter) override;

signals:
    void appearanceChanged();

private:
    QString text_;
    QColor color_ = Qt::black;
    qreal fontSize_ = FreeTextGeometry::defaultFontSize;
};

}  // namespace quillar
