#pragma once
// Follows a window's size and publishes its layout scale. The first size always publishes; later sizes publish
// only when the scale moves by more than 0.001, so a resize does not re-lay every view for nothing.
#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace quillar {

class LayoutScaleTracker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

public:
    using QObject::QObject;

    QSizeF size() const { return size_; }
    void setSize(QSizeF size);
    double scale() const { return scale_; }

signals:
    void sizeChanged();
    void scaleChanged();

private:
    QSizeF size_;
    double scale_ = 1.0;
    bool measured_ = false;
};

}  // namespace quillar
