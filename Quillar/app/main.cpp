// Process entry: the Qt application, the main queue on its event loop, and the main window.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "QuillarQmlPlugins.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/interface/models/QtApplicationState.h"
#include "Quillar/foundation/interface/models/QtMainQueue.h"
#include "Platform/power/PowerSource.h"
#include "Quillar/library/index/LibraryIndexMaintenance.h"
#include "Quillar/library/index/LibraryIndexMaintenanceScheduler.h"

namespace {

// The library index fills itself in idle time: the scheduler hears when the application leaves or regains the
// foreground and is asked once a minute whether its run is due; quitting cuts a run off and waits for it.
void startIndexMaintenanceInIdleTime(QGuiApplication& app) {
    auto scheduler = std::make_shared<quillar::LibraryIndexMaintenanceScheduler>(
        quillar::Clock::shared(), [] { return quillar::platform::PowerSource().isOnExternalPower(); },
        [](std::stop_token stop) { quillar::LibraryIndexMaintenance::shared().backgroundRun(stop); });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &app, [scheduler] {
        if (auto state = quillar::ApplicationStateSource::current()) scheduler->applicationStateChanged(*state);
    });
    auto* minute = new QTimer(&app);
    QObject::connect(minute, &QTimer::timeout, &app, [scheduler] { scheduler->tick(); });
    minute->start(60 * 1000);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [scheduler] { scheduler->quit(); });
}

}  // namespace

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
    startIndexMaintenanceInIdleTime(app);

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
