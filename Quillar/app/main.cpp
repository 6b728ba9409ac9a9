// Process entry: the Qt application, the main queue on its event loop, and the main window.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "QuillarQmlPlugins.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/interface/models/QtApplicationState.h"
#include "Quillar/foundation/interface/models/QtMainQueue.h"

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Quillar");
    QGuiApplication::setOrganizationName("Quillar");
    quillar::MainQueue::setShared(std::make_shared<quillar::QtMainQueue>());
    quillar::installQtApplicationState();
    quillar::UbiquitousPreferences::start();
    quillar::QuillarBackgroundTransferSession::removeStartupLeftovers();
    quillar::QuillarBackgroundTransferSession::shared();
    quillar::AppLanguageStore::shared();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // the area modules are compiled in
    const QUrl url(QStringLiteral("qrc:/Quillar/App/Main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(url);
    int status = app.exec();
    // Transfers end with the process: stop them while the objects they report to still exist.
    quillar::QuillarBackgroundTransferSession::shared().invalidateAndCancel();
    return status;
}
