#pragma once
// The hint centre: small banners that teach a feature at the right moment, one at a time. Screens ask for a hint
// after a delay, at once, or for when the centre is free; a hint the user closed or whose feature they used is
// seen for good ("hints.seen"). The centre counts launches for the screens' hint rules ("hints.launchCount").
// Main thread only; delays run on the main queue holding a guarded pointer to the centre.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/interface/models/QmlSingleton.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class OnboardingStore;
class ScheduledWork;

class HintCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isShowingHint READ isShowingHint NOTIFY changed)
    Q_PROPERTY(QString hintText READ hintText NOTIFY changed)

public:
    static constexpr const char* launchCountKey = "hints.launchCount";
    static constexpr const char* seenKey = "hints.seen";
    // A user default nothing in the application writes: while true, scheduled hints stay silent.
    static constexpr const char* quietHelpKey = "QuillarQuietHelp";
    // How long a hint kept for when the centre is free may still appear.
    static constexpr auto waitingLimit = std::chrono::seconds(30);

    static HintCenter& shared() { return sharedInstance<HintCenter>(); }
    static HintCenter* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<HintCenter>(); }

    // Once per process: counts the launch.
    void noteLaunch(OnboardingStore& onboarding);
    void installActivityRecognizers();
    bool hasNotedLaunch() const { return notedLaunch_; }
    // Launches counted so far, this one included once noted.
    std::int64_t launchCount() const;

    // Shows the hint after `delay` when it may then; when it may not, keeps it for when the centre is free. A new
    // request for the same hint replaces the pending one. Silent while quiet help is on.
    void scheduleHint(const std::string& id, Duration delay);
    // The user used what the hint teaches: seen for good, its pending show dropped, closed when on screen.
    void noteHintUsed(const std::string& id);
    // Shows the hint at once when it is not seen and no other hint is on screen; false otherwise.
    bool showNow(const std::string& id);
    // Keeps the hint (one at a time; a later one is dropped) and shows it when the hint on screen closes, for up
    // to `waitingLimit`.
    void showWhenFree(const std::string& id);
    // The user closed the hint: seen for good; a hint kept waiting may show next.
    Q_INVOKABLE void close();

    const std::optional<std::string>& active() const { return active_; }
    const std::optional<std::string>& waiting() const { return waiting_; }
    bool isSeen(const std::string& id) const;
    bool isShowingHint() const { return active_.has_value(); }
    QString hintText() const;

    // A fresh centre for the next test: nothing shown, pending or waiting, no launch noted.
    void resetForTesting();

signals:
    void changed();

private:
    friend HintCenter& sharedInstance<HintCenter>();
    HintCenter() = default;
    void markSeen(const std::string& id);
    void cancelPending(const std::string& id);
    void setActive(std::optional<std::string> id);

    bool notedLaunch_ = false;
    std::optional<std::string> active_;
    std::optional<std::string> waiting_;
    std::shared_ptr<ScheduledWork> waitingExpiry_;
    std::map<std::string, std::shared_ptr<ScheduledWork>> pending_;
};

}  // namespace quillar
