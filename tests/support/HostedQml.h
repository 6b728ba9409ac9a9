#pragma once
// A QML file of an area module made with its initial properties and hosted in an offscreen window of its own, with
// the warnings met on the way collected: the common ground of the view tests.
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "tests/support/QmlTesting.h"

class QQuickItem;
class QQuickWindow;

namespace quillar::test {

struct HostedQml {
    QmlTestEngine engine;
    QtWarningCapture capture;
    QStringList problems;
    std::unique_ptr<QObject> object;
    std::unique_ptr<QQuickWindow> window;  // none when the file made no item

    HostedQml(const QString& area, const QString& file, const QVariantMap& properties, QSize size);
    // The object goes before its window.
    ~HostedQml();
    HostedQml(const HostedQml&) = delete;
    HostedQml& operator=(const HostedQml&) = delete;

    QObject* find(const QString& name) const;
    // The item of that name in the view or anywhere in its window (an open popup's content included).
    QQuickItem* item(const QString& name) const;
    // An item inside a popup, which lives in the window's overlay.
    QObject* findInPopup(const QString& popupName, const QString& name) const;
    // The named item's centre in window coordinates; (-1, -1) when there is none.
    QPointF centre(const QString& name) const;
    QString text(const QString& name) const;
    // Light and dark renders named <name>.png and <name>-dark.png, `prepare` run after each switch.
    void screenshots(const QString& name, const std::function<void()>& prepare = {});
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QStringList warnings();
};

}  // namespace quillar::test
