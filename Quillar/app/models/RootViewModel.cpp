#include "Quillar/app/models/RootViewModel.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/LaunchTiming.h"
#include "Quillar/app/WhatsNewRetryLoop.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/WebLinks.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/help/models/HintCenter.h"
#include "Quillar/help/models/OnboardingStore.h"
#include "Quillar/help/models/WhatsNewPresenter.h"
#include "Quillar/sync/models/CloudKitBackupController.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

// Main thread only.
bool warmedUp = false;
std::function<void()> readerWarmUp;
int fadeDuration = 350;

QString text(const char* key) { return QString::fromStdString(L10nCatalog::localizedText(key)); }

}  // namespace

RootViewModel::RootViewModel(QObject* parent) : QObject(parent) {
    connect(&OnboardingStore::shared(), &OnboardingStore::changed, this, &RootViewModel::contentChanged);
    connect(&ZozuduSession::shared(), &ZozuduSession::authStateChanged, this, &RootViewModel::contentChanged);
    connect(&CloudKitBackupController::shared(), &CloudKitBackupController::changed, this,
            &RootViewModel::alertsChanged);
    // Accepting the terms frees the screen for pending cards.
    connect(&OnboardingStore::shared(), &OnboardingStore::changed, this, [this, accepted = OnboardingStore::shared().termsAccepted()]() mutable {
        const bool now = OnboardingStore::shared().termsAccepted();
        if (now != accepted) schedulePresentWhatsNew();
        accepted = now;
    });
}

RootViewModel::~RootViewModel() { disappear(); }

RootViewModel::Content RootViewModel::content() const {
    if (!OnboardingStore::shared().isCompleted()) return Onboarding;
    if (!ZozuduSession::shared().hasResolvedAuthState()) return Blank;
    return Library;
}

bool RootViewModel::showsTermsSheet() const { return OnboardingStore::shared().needsTermsAcceptance(); }

bool RootViewModel::termsChanged() const {
    return platform::Defaults::standard().stringForKey(OnboardingStore::acceptedTermsVersionKey).has_value();
}

QString RootViewModel::termsStatement() const {
    return QString::fromStdString(styledTextWithLinks(legalLinkedMarkdown(
        L10nCatalog::localizedText("terms.consent.agree"), L10nCatalog::resolvedLanguageCode())));
}

bool RootViewModel::showsRestoreAlert() const { return CloudKitBackupController::shared().showRestoreCompleted(); }

QString RootViewModel::restoreAlertTitle() const { return text("icloud.restore_done.title"); }

QString RootViewModel::restoreAlertMessage() const {
    const auto& backup = CloudKitBackupController::shared();
    return QString::fromStdString(L10nCatalog::formattedText(
        "icloud.restore_done.body", {std::int64_t(backup.lastRestoreCount()), std::int64_t(backup.lastInkRestoreCount())}));
}

bool RootViewModel::showsQuotaAlert() const { return CloudKitBackupController::shared().showQuotaExceededAlert(); }

QString RootViewModel::quotaAlertTitle() const { return text("icloud.quota.title"); }

QString RootViewModel::quotaAlertMessage() const { return CloudKitBackupController::shared().quotaExceededMessage(); }

void RootViewModel::appear() {
    LaunchTiming::reportLaunchDuration(Clock::shared().now());

    auto& onboarding = OnboardingStore::shared();
    if (onboarding.isCompleted() && ZozuduSession::shared().isSignedIn() && !warmedUp) {
        warmedUp = true;
        MainQueue::shared().postAfter(warmUpDelay, [] {
            if (readerWarmUp) readerWarmUp();
        });
    }

    WhatsNewPresenter::shared().evaluate(onboarding.isCompleted());
    HintCenter::shared().noteLaunch(onboarding);
    HintCenter::shared().installActivityRecognizers();
    if (loop_) loop_->cancel();
    loop_ = WhatsNewRetryLoop::start(presenter());
}

void RootViewModel::disappear() {
    if (!loop_) return;
    loop_->cancel();
    loop_.reset();
}

void RootViewModel::acceptTerms() { OnboardingStore::shared().acceptTerms(); }

void RootViewModel::closeRestoreAlert() { CloudKitBackupController::shared().setShowRestoreCompleted(false); }

void RootViewModel::closeQuotaAlert() { CloudKitBackupController::shared().setShowQuotaExceededAlert(false); }

void RootViewModel::schedulePresentWhatsNew() {
    MainQueue::shared().postAfter(followUpDelay, [presenter = presenter()] { presenter->presentIfReady(); });
}

void RootViewModel::setReaderWarmUp(std::function<void()> warmUp) { readerWarmUp = std::move(warmUp); }

int RootViewModel::fadeMilliseconds() { return fadeDuration; }

void RootViewModel::setFadeMillisecondsForTesting(int milliseconds) { fadeDuration = milliseconds; }

void RootViewModel::resetWarmUpForTesting() {
    warmedUp = false;
    readerWarmUp = nullptr;
}

void RootViewModel::setWhatsNewPresenterForTesting(std::shared_ptr<WhatsNewPresenting> presenter) {
    presenterOverride_ = std::move(presenter);
}

std::shared_ptr<WhatsNewPresenting> RootViewModel::presenter() const {
    if (presenterOverride_) return presenterOverride_;
    // The shared presenter lives for the process: a non-owning pointer.
    return std::shared_ptr<WhatsNewPresenting>(&WhatsNewPresenter::shared(), [](WhatsNewPresenting*) {});
}

}  // namespace quillar
