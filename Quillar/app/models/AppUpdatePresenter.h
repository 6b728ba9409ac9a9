#pragma once
// What the update prompts show: the current update decision, whether the recommendation alert is up, and the
// checks that refresh the policy. Checks run one at a time on a serial queue; a newer check stops the older one,
// whose result is then not evaluated.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <stop_token>

#include "Quillar/app/AppUpdateChecker.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class MacRenovixUpdateController;

class AppUpdatePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString decisionKind READ decisionKind NOTIFY decisionChanged)
    Q_PROPERTY(bool isRequired READ isRequired NOTIFY decisionChanged)
    Q_PROPERTY(QString requiredMessage READ requiredMessageText NOTIFY decisionChanged)
    Q_PROPERTY(QString recommendationMessage READ recommendationMessage NOTIFY decisionChanged)
    Q_PROPERTY(bool showsRecommendation READ showsRecommendation WRITE setShowsRecommendation NOTIFY
                   showsRecommendationChanged)
    Q_PROPERTY(QString updateButtonTitle READ updateButtonTitle NOTIFY decisionChanged)

public:
    static constexpr const char* dismissedLatestKey = "lexomir.appUpdate.dismissedLatest";
    static constexpr const char* queueLabel = "com.quillar.app-update.check";

    // Keeps the checker and the controller (none: in-place updating is never offered) and evaluates at once.
    AppUpdatePresenter(AppUpdateChecker checker, MacRenovixUpdateController* renovix, QObject* parent = nullptr);
    ~AppUpdatePresenter() override;

    static AppUpdatePresenter& shared() { return sharedInstance<AppUpdatePresenter>(); }
    static AppUpdatePresenter* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<AppUpdatePresenter>(); }

    const AppUpdatePolicy::Decision& decision() const { return decision_; }
    bool showsRecommendation() const { return showsRecommendation_; }
    // The alert writes false back when it closes.
    void setShowsRecommendation(bool shows);
    MacRenovixUpdateController* renovix() const { return renovix_; }

    // The decision and the alert from the cached policy.
    void evaluate();
    // Stops a running check and starts a new one; returns at once.
    Q_INVOKABLE void check();
    // The policy's message in the user's first language, else the catalogue's text.
    std::string requiredMessage() const;
    // Records the answered target (removes it when there is none) and hides the alert.
    Q_INVOKABLE void dismissRecommendation();
    // The decision's address when it is https, else the built-in update page.
    Q_INVOKABLE void openUpdatePage();
    // The update button of the recommendation alert (required false) or of the required screen (true).
    Q_INVOKABLE void performUpdate(bool required);
    // The alert's later button.
    Q_INVOKABLE void later();
    // The host was shown: a check, and an in-place update when the preferences ask for one; from then on a check
    // each time the application becomes active again.
    Q_INVOKABLE void hostShown();

    // The product's update page (the build's https page, else the product's download page).
    static std::string builtInUpdatePage();

    // Waits until the checks started so far have finished their work off the main thread (their evaluation is
    // then posted to the main queue).
    void waitForChecksForTesting();

signals:
    void decisionChanged();
    void showsRecommendationChanged();
    // After each evaluation.
    void evaluated();

private:
    friend AppUpdatePresenter& sharedInstance<AppUpdatePresenter>();
    AppUpdatePresenter();

    QString decisionKind() const;
    bool isRequired() const { return decision_.kind == AppUpdatePolicy::Kind::required; }
    QString requiredMessageText() const { return QString::fromStdString(requiredMessage()); }
    QString recommendationMessage() const;
    QString updateButtonTitle() const;

    AppUpdateChecker checker_;
    MacRenovixUpdateController* renovix_ = nullptr;
    AppUpdatePolicy::Decision decision_;
    bool showsRecommendation_ = false;
    std::stop_source running_;
    std::uint64_t generation_ = 0;
    bool watchesApplicationState_ = false;
    // Last, so that it finishes its work before the rest goes away.
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace quillar
