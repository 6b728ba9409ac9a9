// Process entry: claim the single instance (or hand the launch to the running one), then the Qt application, the
// start-up steps, the window and its delegate.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#include "QuillarQmlPlugins.h"
#include "Platform/desktop/SingleInstance.h"
#include "Platform/desktop/SingleInstanceInbox.h"
#include "Platform/power/PowerSource.h"
#include "Quillar/app/RenamePaperFileCommand.h"
#include "Quillar/app/models/LocalSingleInstance.h"
#include "Quillar/app/models/QuillarApp.h"
#include "Quillar/app/models/QuillarAppDelegate.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/interface/models/QtApplicationState.h"
#include "Quillar/foundation/interface/models/QtMainQueue.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/ink/pencil/models/PencilTrace.h"
#include "Quillar/library/index/LibraryIndexMaintenance.h"
#include "Quillar/library/index/LibraryIndexMaintenanceScheduler.h"
#include "Quillar/reader/pdfpane/views/PDFPaneTestWindow.h"
#include "Quillar/reader/pdfview/views/PDFViewBackgroundWork.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/settings/models/AppAppearanceStore.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace {

constexpr const char* applicationId = "com.quillar.zozudu";
constexpr const char* objectPath = "/com/quillar/zozudu";

// The launcher's activation token, taken out of the environment so that programs we start do not inherit it.
QString takeActivationToken() {
    QString token;
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char* value = std::getenv(name); value && *value && token.isEmpty()) token = QString::fromUtf8(value);
        ::unsetenv(name);
    }
    return token;
}

// Launch arguments as URLs; relative paths are made absolute here, in the launching process's own folder.
QList<QUrl> launchURLs(int argc, char* argv[]) {
    QList<QUrl> urls;
    const QString folder = QDir::currentPath();
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('-'))) continue;  // Qt's own options
        urls << quillar::QuillarApp::urlFromLaunchArgument(argument, folder);
    }
    return urls;
}

// The library index fills itself in idle time: leaving the foreground (minimised or hidden) arms the scheduler,
// coming back disarms it; it is asked once a minute whether its run is due; quitting cuts a run off and waits.
void registerIndexMaintenance(QGuiApplication& app) {
    auto scheduler = std::make_shared<quillar::LibraryIndexMaintenanceScheduler>(
        quillar::Clock::shared(), [] { return quillar::platform::PowerSource().isOnExternalPower(); },
        [](std::stop_token stop) { quillar::LibraryIndexMaintenance::shared().backgroundRun(stop); });
    auto& shell = quillar::QuillarApp::shared();
    shell.addBackgroundHook("index-maintenance", [scheduler] {
        scheduler->applicationStateChanged(quillar::ApplicationState::background);
    });
    shell.addActiveHook("index-maintenance", [scheduler] {
        scheduler->applicationStateChanged(quillar::ApplicationState::active);
    });
    auto* minute = new QTimer(&app);
    QObject::connect(minute, &QTimer::timeout, &app, [scheduler] { scheduler->tick(); });
    minute->start(60 * 1000);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [scheduler] { scheduler->quit(); });
}

int signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The rename command runs on its own: no window and no claim on the single instance.
    if (auto exitCode = quillar::runRenamePaperFileCommandIfRequested(argc, argv)) return *exitCode;
    // The PDF pane's test window runs on its own too, until the reader screen shows papers.
    if (auto exitCode = quillar::runPDFPaneTestWindowIfRequested(argc, argv)) return *exitCode;

    const QString activationToken = takeActivationToken();
    const QList<QUrl> urls = launchURLs(argc, argv);

    // Requests of later launches arrive on the instance's own thread, from the moment the name is claimed; they
    // wait in the inbox until the main queue runs on the Qt loop, and are handled there.
    quillar::platform::SingleInstanceInbox inbox;
    quillar::platform::SingleInstance instance(applicationId, objectPath);
    const auto role = instance.claim([&inbox](const auto& request) { inbox.receive(request); });
    if (role == quillar::platform::SingleInstance::Role::secondary) {
        std::vector<std::string> uris;
        for (const QUrl& url : urls) uris.push_back(url.toString(QUrl::FullyEncoded).toStdString());
        switch (instance.handOver(uris, activationToken.toStdString())) {
            case quillar::platform::SingleInstance::Handover::delivered:
                return 0;
            case quillar::platform::SingleInstance::Handover::owner:
                break;  // the first instance is gone: this launch is the instance now
            case quillar::platform::SingleInstance::Handover::failed:
                // A second window beside a running instance would share its stores: give up instead.
                std::fprintf(stderr, "Quillar is running but did not answer: %s\n", instance.problem().c_str());
                return 1;
        }
    }

    // The lock in the runtime folder: the only guard where no session bus runs, and the meeting point of launches
    // with and without one. A launch that finds it taken hands its files over the instance's local socket.
    quillar::LocalSingleInstance local;
    QString localProblem;
    switch (local.claim()) {
        case quillar::LocalSingleInstance::Claim::instance:
            break;
        case quillar::LocalSingleInstance::Claim::failed:
            localProblem = local.problem();
            break;
        case quillar::LocalSingleInstance::Claim::taken: {
            std::vector<std::string> uris;
            for (const QUrl& url : urls) uris.push_back(url.toString(QUrl::FullyEncoded).toStdString());
            quillar::LocalSingleInstance::Handover handover;
            {
                int handingArgc = 1;
                QCoreApplication handing(handingArgc, argv);  // the socket needs an application, not a display
                handover = local.handOver(uris, activationToken.toStdString());
            }
            if (handover == quillar::LocalSingleInstance::Handover::delivered) return 0;
            if (handover == quillar::LocalSingleInstance::Handover::failed) {
                // A second window on the same data folder would share its stores: give up instead.
                std::fprintf(stderr, "Quillar is running but did not answer: %s\n",
                             local.problem().toLocal8Bit().constData());
                return 1;
            }
            break;  // the instance ended meanwhile: this launch holds the lock now
        }
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName("Quillar");
    QGuiApplication::setOrganizationName("Quillar");
    QGuiApplication::setDesktopFileName(applicationId);
    QGuiApplication::setQuitOnLastWindowClosed(false);  // closing waits for background tasks
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    quillar::MainQueue::setShared(std::make_shared<quillar::QtMainQueue>());
    inbox.open([](const quillar::platform::SingleInstance::Request& request) {
        QStringList uris;
        for (const auto& uri : request.uris) uris << QString::fromStdString(uri);
        const QString token = QString::fromStdString(request.activationToken);
        quillar::MainQueue::shared().post([uris, token] {
            if (auto* delegate = qApp ? qApp->findChild<quillar::QuillarAppDelegate*>() : nullptr)
                delegate->openFromAnotherLaunch(uris, token);
            else
                for (const QString& uri : uris) quillar::QuillarApp::handleOpenURL(QUrl(uri));
        });
    });
    if (local.holdsLock() &&
        !local.listen([&inbox](const quillar::platform::SingleInstance::Request& request) { inbox.receive(request); }))
        localProblem = local.problem();
    quillar::installQtApplicationState();
    if (role == quillar::platform::SingleInstance::Role::alone)
        quillar::DiagnosticsLog::append("single-instance", "no session bus (" + instance.problem() +
                                                               "); later launches hand over through the runtime folder");
    if (!localProblem.isEmpty())
        quillar::DiagnosticsLog::append("single-instance", "runtime folder lock not usable: " + localProblem.toStdString());

    auto services = quillar::QuillarApp::Services::standard();
    services.registerIndexMaintenance = [&app] { registerIndexMaintenance(app); };
    quillar::QuillarApp::runStartup(services);
    quillar::AppLanguageStore::shared();
    quillar::SymbolIcons::useFallbackTheme(quillar::AppAppearanceStore::shared().isDark());
    // Every ink surface reports to the pencil trace from now on.
    quillar::PencilTraceHook::install(std::make_shared<quillar::PencilTrace>());

    auto& session = quillar::ZozuduSession::shared();
    session.restoreSession();
    // A credential store that was locked at start is asked again when the application comes to the front.
    quillar::QuillarApp::shared().addActiveHook("session-restore", [&session] {
        if (!session.hasResolvedAuthState()) session.restoreSession();
    });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));  // the area modules are compiled in
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.setInitialProperties({{QStringLiteral("language"), QVariant::fromValue(&quillar::AppLanguageStore::shared())},
                                 {QStringLiteral("showsUpdatePrompts"), true}});
    engine.load(QUrl(QStringLiteral("qrc:/Quillar/App/Main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) return 1;
    auto* delegate = new quillar::QuillarAppDelegate(*window, &app);

    // SIGTERM and SIGINT close like the window's close button.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, delegate, [delegate] {
            char byte;
            [[maybe_unused]] auto got = ::read(signalPipe[0], &byte, 1);
            delegate->closeApplication();
        });
        std::signal(SIGTERM, onTerminationSignal);
        std::signal(SIGINT, onTerminationSignal);
    }

    for (const QUrl& url : urls) quillar::QuillarApp::handleOpenURL(url);

    int status = app.exec();
    // Transfers end with the process: stop them while the objects they report to still exist.
    quillar::QuillarBackgroundTransferSession::shared().invalidateAndCancel();
    quillar::SoftDarkPDF::finishQueuedBakes();
    quillar::finishPDFViewBackgroundWork();
    return status;
}
