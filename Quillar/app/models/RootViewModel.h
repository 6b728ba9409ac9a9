#pragma once
// The logic of the window's root view: what it shows at the top level (onboarding, then a blank background until
// the session knows whether a user is signed in, then the library), the application-wide alerts and the terms
// sheet, and what runs when it appears: the launch duration, the reader warm-up (once per process) and the
// what's-new cards once the screen is free.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace quillar {

class CloudKitBackupController;
class HintCenter;
class OnboardingStore;
class WhatsNewPresenter;
class WhatsNewPresenting;
class WhatsNewRetryLoop;
class ZozuduSession;

class RootViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool showsTermsSheet READ showsTermsSheet NOTIFY contentChanged)
    // Whether the sheet asks again after an earlier version was accepted (the terms changed), rather than for the
    // first time.
    Q_PROPERTY(bool termsChanged READ termsChanged NOTIFY contentChanged)
    // The sheet's statement: styled text whose links point at the terms and the privacy notice for the language.
    Q_PROPERTY(QString termsStatement READ termsStatement NOTIFY contentChanged)
    Q_PROPERTY(bool showsRestoreAlert READ showsRestoreAlert NOTIFY alertsChanged)
    Q_PROPERTY(QString restoreAlertTitle READ restoreAlertTitle CONSTANT)
    Q_PROPERTY(QString restoreAlertMessage READ restoreAlertMessage NOTIFY alertsChanged)
    Q_PROPERTY(bool showsQuotaAlert READ showsQuotaAlert NOTIFY alertsChanged)
    Q_PROPERTY(QString quotaAlertTitle READ quotaAlertTitle CONSTANT)
    Q_PROPERTY(QString quotaAlertMessage READ quotaAlertMessage NOTIFY alertsChanged)
    // The cross-fade between onboarding, background and library (350 ms, ease-in-out).
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT)

public:
    enum Content { Onboarding, Blank, Library };
    Q_ENUM(Content)

    static constexpr std::chrono::milliseconds warmUpDelay{80};
    static constexpr std::chrono::seconds followUpDelay{1};

    explicit RootViewModel(QObject* parent = nullptr);
    ~RootViewModel() override;

    Content content() const;
    bool showsTermsSheet() const;
    bool termsChanged() const;
    QString termsStatement() const;
    bool showsRestoreAlert() const;
    QString restoreAlertTitle() const;
    QString restoreAlertMessage() const;
    bool showsQuotaAlert() const;
    QString quotaAlertTitle() const;
    QString quotaAlertMessage() const;

    // The view appeared: report the launch, warm the reader (once per process, when onboarded and signed in),
    // start the hint centre and the what's-new loop.
    Q_INVOKABLE void appear();
    // The view went away: the what's-new loop runs out its remaining tries at once.
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void acceptTerms();
    Q_INVOKABLE void closeRestoreAlert();
    Q_INVOKABLE void closeQuotaAlert();
    // Accepting the terms or closing an update recommendation: ask the presenter again a second later.
    Q_INVOKABLE void schedulePresentWhatsNew();

    // The reader's warm-up, filled once a reader exists; empty until then.
    static void setReaderWarmUp(std::function<void()> warmUp);
    static int fadeMilliseconds();
    // Screenshot tests switch the cross-fade off so that no test waits for time to pass.
    static void setFadeMillisecondsForTesting(int milliseconds);
    static void resetWarmUpForTesting();
    // The presenter the loop asks (tests); null puts back the shared one.
    void setWhatsNewPresenterForTesting(std::shared_ptr<WhatsNewPresenting> presenter);
    const std::shared_ptr<WhatsNewRetryLoop>& whatsNewLoop() const { return loop_; }

signals:
    void contentChanged();
    void alertsChanged();

private:
    std::shared_ptr<WhatsNewPresenting> presenter() const;

    std::shared_ptr<WhatsNewPresenting> presenterOverride_;
    std::shared_ptr<WhatsNewRetryLoop> loop_;
};

}  // namespace quillar
