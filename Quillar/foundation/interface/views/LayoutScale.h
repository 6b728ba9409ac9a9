#pragma once
// The layout scale of the window an item is in, for every view: `LayoutScale.scale` (1 until the item is in a
// window). One tracker per window follows its size, so all views of a window share one value and re-lay only when
// it moves by more than 0.001.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace quillar {

class LayoutScaleTracker;

class LayoutScaleAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)

public:
    explicit LayoutScaleAttached(QObject* attachee);
    double scale() const;

    // The tracker of a window, made on first use.
    static LayoutScaleTracker* trackerOf(QQuickWindow* window);

signals:
    void scaleChanged();

private:
    void follow(QQuickWindow* window);

    QPointer<LayoutScaleTracker> tracker_;
    QMetaObject::Connection connection_;
};

class LayoutScale : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LayoutScale is only read as an attached property")
    QML_ATTACHED(quillar::LayoutScaleAttached)  // qualified, or the type registration cannot find it

public:
    static LayoutScaleAttached* qmlAttachedProperties(QObject* object) { return new LayoutScaleAttached(object); }
};

}  // namespace quillar
