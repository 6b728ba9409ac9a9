#include "tests/support/QmlTesting.h"

#include <QDir>
#include <QDirIterator>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutex>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <utility>

#include "QuillarQmlPlugins.h"

namespace quillar::test {

namespace {

QString moduleName(const QString& area) { return area.left(1).toUpper() + area.mid(1); }

QMutex captureMutex;
QStringList* capturedMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker lock(&captureMutex);
        if (capturedMessages && type != QtDebugMsg && type != QtInfoMsg) {
            capturedMessages->append(message);
            return;
        }
    }
    if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

std::vector<QmlFile> allQmlFiles() {
    std::vector<QmlFile> files;
    const QDir quillar(QStringLiteral(QUILLAR_SOURCE_ROOT "/Quillar"));
    // An area keeps its QML in qml/ folders, at its root or inside one of its concern folders.
    for (const QString& area : quillar.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDirIterator folders(quillar.filePath(area), {QStringLiteral("qml")}, QDir::Dirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        QStringList qmlFolders;
        while (folders.hasNext()) qmlFolders.append(folders.next());
        qmlFolders.sort();
        for (const QString& folder : qmlFolders) {
            const QDir qml(folder);
            for (const QString& name : qml.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name))
                files.push_back({area, qml.filePath(name), qmlUrl(area, name)});
        }
    }
    return files;
}

QUrl qmlUrl(const QString& area, const QString& fileName) {
    return QUrl(QStringLiteral("qrc:/Quillar/%1/%2").arg(moduleName(area), fileName));
}

QtWarningCapture::QtWarningCapture() {
    QMutexLocker lock(&captureMutex);
    capturedMessages = new QStringList;
    previousHandler = qInstallMessageHandler(captureMessage);
}

QtWarningCapture::~QtWarningCapture() {
    QMutexLocker lock(&captureMutex);
    qInstallMessageHandler(previousHandler);
    delete capturedMessages;
    capturedMessages = nullptr;
}

QStringList QtWarningCapture::messages() const {
    QMutexLocker lock(&captureMutex);
    return capturedMessages ? *capturedMessages : QStringList();
}

QmlTestEngine::QmlTestEngine() : engine_(std::make_unique<QQmlEngine>()) {
    engine_->addImportPath(QStringLiteral("qrc:/"));
    engine_->setOutputWarningsToStandardError(false);
    QObject::connect(engine_.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
        for (const QQmlError& warning : warnings) warnings_.append(warning.toString());
    });
}

QStringList QmlTestEngine::takeWarnings() { return std::exchange(warnings_, {}); }

QmlTestEngine::~QmlTestEngine() = default;

QQmlEngine& QmlTestEngine::engine() { return *engine_; }

std::unique_ptr<QObject> QmlTestEngine::create(const QUrl& url, const QVariantMap& initialProperties,
                                               QStringList& problems) {
    problems += takeWarnings();
    QQmlComponent component(engine_.get(), url);
    std::unique_ptr<QObject> object;
    if (component.isReady()) object.reset(component.createWithInitialProperties(initialProperties));
    for (const QQmlError& error : component.errors()) problems.append(error.toString());
    problems += takeWarnings();
    return object;
}

QObject* findObject(QObject* root, const QString& objectName) {
    if (!root) return nullptr;
    if (root->objectName() == objectName) return root;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        if (QQuickItem* found = findItem(item, objectName)) return found;
    if (auto* window = qobject_cast<QQuickWindow*>(root))
        if (QQuickItem* found = findItem(window->contentItem(), objectName)) return found;
    return root->findChild<QObject*>(objectName);
}

QQuickItem* findItem(QQuickItem* root, const QString& objectName) {
    if (!root) return nullptr;
    if (root->objectName() == objectName) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, objectName)) return found;
    return nullptr;
}

void showAndSettle(QQuickWindow& window) {
    window.show();
    QCoreApplication::processEvents();
    window.grabWindow();  // renders a frame, so polish and layout have run
    QCoreApplication::processEvents();
}

void clickAt(QQuickWindow& window, QPointF point) {
    const QPointF global = window.mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    QCoreApplication::processEvents();
}

void pressKey(QQuickWindow& window, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&window, &press);
    QCoreApplication::sendEvent(&window, &release);
    QCoreApplication::processEvents();
}

}  // namespace quillar::test
