#include "Quillar/app/models/QuillarAppDelegate.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>

#include "Quillar/app/LaunchTiming.h"
#include "Quillar/app/QuillarQuitGuard.h"
#include "Quillar/app/models/QuillarApp.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

QuillarAppDelegate::QuillarAppDelegate(QQuickWindow& window, QObject* parent)
    : QObject(parent), window_(&window), quitGuard_(std::make_unique<QuillarQuitGuard>()) {
    // The end of launching is the first frame on screen. The render thread can swap a second frame before the
    // queued call for the first one runs: a single-shot connection drops itself as the first frame is signalled,
    // so the launch date is recorded once and nothing refers to a connection already gone.
    connect(&window, &QQuickWindow::frameSwapped, this,
            [] { LaunchTiming::recordLaunchDate(Clock::shared().now()); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));

    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QuillarAppDelegate::notePhase);
    connect(&window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        notePhase();
        // The window was closed (hidden) by the user: closing waits for background work.
        if (visibility == QWindow::Hidden && !closing_) closeApplication();
    });
    // The window asks to quit (Ctrl+Q); a window without the signal (tests) just has no such request.
    if (window.metaObject()->indexOfSignal("quitRequested()") >= 0)
        connect(&window, SIGNAL(quitRequested()), this, SLOT(closeApplication()));
    notePhase();
}

QuillarAppDelegate::~QuillarAppDelegate() = default;

void QuillarAppDelegate::notePhase() {
    const bool shown = window_ && window_->isVisible() && window_->visibility() != QWindow::Minimized;
    QuillarApp::shared().notePhase(
        QuillarApp::phaseOf(QGuiApplication::applicationState() == Qt::ApplicationActive, shown));
}

void QuillarAppDelegate::openFromAnotherLaunch(const QStringList& uris, const QString& activationToken) {
    for (const QString& uri : uris) QuillarApp::handleOpenURL(QUrl(uri));
    if (!window_ || closing_) return;
    DiagnosticsLog::append("single-instance", uris.isEmpty() ? "a second window was asked for; kept the one in use"
                                                        : "a second launch handed over " + std::to_string(uris.size()) +
                                                              " item(s); kept the window in use");
    // Wayland activates a window only with a token from the launcher.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    if (window_->visibility() == QWindow::Minimized) window_->showNormal();
    window_->show();
    window_->raise();
    window_->requestActivate();
}

void QuillarAppDelegate::closeApplication() {
    if (closing_) return;
    closing_ = true;
    if (window_) window_->hide();
    quitGuard_->close([] { QCoreApplication::quit(); });
}

}  // namespace quillar
