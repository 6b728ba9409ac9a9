#pragma once
// Where the user stands in the first-run journey: onboarding completed, and the current terms of use accepted.
// Both persist in the standard user defaults. Onboarding also leaves two follow-ups for the library, kept for this
// run only: why a sign-in on the welcome page failed, and whether the sample paper is to open after it.
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <utility>

#include "Quillar/foundation/interface/models/QmlSingleton.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class OnboardingStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY changed)
    Q_PROPERTY(bool termsAccepted READ termsAccepted NOTIFY changed)
    Q_PROPERTY(bool needsTermsAcceptance READ needsTermsAcceptance NOTIFY changed)

public:
    static constexpr const char* completedKey = "lexomir.onboarding.completed";
    static constexpr const char* acceptedTermsVersionKey = "lexomir.acceptedTermsVersion";
    static constexpr const char* currentTermsVersion = "2026-09-17";

    static OnboardingStore& shared() { return sharedInstance<OnboardingStore>(); }
    static OnboardingStore* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<OnboardingStore>(); }

    bool isCompleted() const { return completed_; }
    bool termsAccepted() const { return termsAccepted_; }
    // Onboarding completed and the current terms not accepted: the terms consent sheet is due.
    bool needsTermsAcceptance() const { return completed_ && !termsAccepted_; }

    // Finishing or skipping the onboarding pages.
    Q_INVOKABLE void complete();
    // Stores the current terms version.
    Q_INVOKABLE void acceptTerms();
    // Reads the flags again from the user defaults (tests that change them underneath).
    void reload();

    // The follow-ups, each read once by the library and reset there.
    const std::optional<QuillarAnalytics::FailureReason>& signInFailureAtWelcome() const {
        return signInFailureAtWelcome_;
    }
    void setSignInFailureAtWelcome(std::optional<QuillarAnalytics::FailureReason> reason) {
        signInFailureAtWelcome_ = reason;
    }
    std::optional<QuillarAnalytics::FailureReason> takeSignInFailureAtWelcome() {
        return std::exchange(signInFailureAtWelcome_, std::nullopt);
    }
    bool opensSampleAfterWelcome() const { return opensSampleAfterWelcome_; }
    void setOpensSampleAfterWelcome(bool opens) { opensSampleAfterWelcome_ = opens; }
    bool takeOpensSampleAfterWelcome() { return std::exchange(opensSampleAfterWelcome_, false); }

signals:
    void changed();

private:
    friend OnboardingStore& sharedInstance<OnboardingStore>();
    OnboardingStore();
    bool completed_ = false;
    bool termsAccepted_ = false;
    std::optional<QuillarAnalytics::FailureReason> signInFailureAtWelcome_;
    bool opensSampleAfterWelcome_ = false;
};

}  // namespace quillar
