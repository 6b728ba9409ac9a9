#pragma once
// Sits beside the one window: records the launch date when the first frame is shown, turns the window's and the
// application's state into the application's phase, routes URLs handed over by later launches (and brings the
// window back to the front), and makes closing wait for open background tasks. Main thread.
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QQuickWindow;

namespace quillar {

class QuillarQuitGuard;

class QuillarAppDelegate : public QObject {
    Q_OBJECT

public:
    explicit QuillarAppDelegate(QQuickWindow& window, QObject* parent = nullptr);
    ~QuillarAppDelegate() override;

    // URIs from a later launch (or none, for an activation): each is handled as a handed-over URL, then the
    // window is shown, raised and activated with the launcher's activation token.
    void openFromAnotherLaunch(const QStringList& uris, const QString& activationToken);

public slots:
    // Closing, quitting (the window's quitRequested signal), SIGTERM or SIGINT: hide the window and quit once
    // background tasks are done (or expired).
    void closeApplication();

private:
    void notePhase();

    QPointer<QQuickWindow> window_;
    std::unique_ptr<QuillarQuitGuard> quitGuard_;
    bool closing_ = false;
};

}  // namespace quillar
