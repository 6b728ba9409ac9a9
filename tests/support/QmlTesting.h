#pragma once
// Loading the application's QML in tests: an engine that knows every area module (Quillar.<Area>), with QML
// warnings collected instead of printed, and the lookups view tests share.
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <Qt>
#include <memory>
#include <vector>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

namespace quillar::test {

// One QML file of an area module: its source path and the URL the module serves it under.
struct QmlFile {
    QString area;        // "foundation"
    QString sourcePath;  // absolute path in the source tree
    QUrl url;            // qrc:/Quillar/Foundation/QuillarModalCard.qml
};

// Every Quillar/<area>/qml/*.qml of the source tree, sorted by path.
std::vector<QmlFile> allQmlFiles();

// The URL of a file of an area module, as the application loads it.
QUrl qmlUrl(const QString& area, const QString& fileName);

// Gathers Qt warnings and QML engine warnings while alive (one at a time).
class QtWarningCapture {
public:
    QtWarningCapture();
    ~QtWarningCapture();
    QtWarningCapture(const QtWarningCapture&) = delete;
    QtWarningCapture& operator=(const QtWarningCapture&) = delete;
    QStringList messages() const;
};

class QmlTestEngine {
public:
    QmlTestEngine();
    ~QmlTestEngine();
    QQmlEngine& engine();

    // Creates the component at url. Errors and warnings met on the way are appended to problems.
    // Returns null when the component could not be made.
    std::unique_ptr<QObject> create(const QUrl& url, const QVariantMap& initialProperties, QStringList& problems);

    // QML warnings reported since the last call (binding errors, failed loaders…), which the engine does not print.
    QStringList takeWarnings();

private:
    std::unique_ptr<QQmlEngine> engine_;
    QStringList warnings_;
};

// The object (item or not) named objectName below root, searching the visual item tree as well as QObject children
// (delegates and items re-parented by layouts are not QObject children of their view).
QObject* findObject(QObject* root, const QString& objectName);
QQuickItem* findItem(QQuickItem* root, const QString& objectName);

// Shows the window and lets it lay out and render its first frame.
void showAndSettle(QQuickWindow& window);
// A left-button click (press and release) at a point in window coordinates, delivered through the window.
void clickAt(QQuickWindow& window, QPointF point);
// A key press and release delivered through the window to the item with the focus, then the events they cause.
void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace quillar::test
