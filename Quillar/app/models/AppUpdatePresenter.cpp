#include "Quillar/app/models/AppUpdatePresenter.h"

#include <QGuiApplication>
#include <QUrl>

#include "BuildInfo.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/locale/SystemLanguages.h"
#include "Platform/net/URL.h"
#include "Quillar/app/AppVersion.h"
#include "Quillar/app/models/AppUpdateAction.h"
#include "Quillar/app/models/MacRenovixUpdateController.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/models/WebLinkOpener.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

constexpr const char* productUpdatePage = "https://quillar.app/download";

bool isHTTPS(const std::string& text) {
    auto url = platform::URL::parse(text);
    return url && url->scheme() == "https" && url->host() && !url->host()->empty();
}

}  // namespace

AppUpdatePresenter::AppUpdatePresenter()
    : AppUpdatePresenter(AppUpdateChecker::standard(), &MacRenovixUpdateController::shared()) {}

AppUpdatePresenter::AppUpdatePresenter(AppUpdateChecker checker, MacRenovixUpdateController* renovix, QObject* parent)
    : QObject(parent), checker_(std::move(checker)), renovix_(renovix), queue_(std::make_unique<SerialQueue>(queueLabel)) {
    evaluate();
}

AppUpdatePresenter::~AppUpdatePresenter() {
    running_.request_stop();
    queue_.reset();
}

std::string AppUpdatePresenter::builtInUpdatePage() {
    const std::string configured = QUILLAR_UPDATE_PAGE_URL;
    return isHTTPS(configured) ? configured : productUpdatePage;
}

void AppUpdatePresenter::setShowsRecommendation(bool shows) {
    if (shows == showsRecommendation_) return;
    showsRecommendation_ = shows;
    emit showsRecommendationChanged();
}

void AppUpdatePresenter::evaluate() {
    auto decision = checker_.decision(appShortVersion(), appBuildNumber());
    if (decision != decision_) {
        decision_ = std::move(decision);
        emit decisionChanged();
    }
    bool shows = false;
    if (decision_.kind == AppUpdatePolicy::Kind::recommended) {
        shows = decision_.target != checker_.defaults->stringForKey(dismissedLatestKey);
    }
    setShowsRecommendation(shows);
    emit evaluated();
}

void AppUpdatePresenter::check() {
    running_.request_stop();
    running_ = std::stop_source();
    const std::uint64_t generation = ++generation_;
    queue_->async([checker = checker_, stop = running_.get_token(), generation, self = QPointer(this)] {
        checker.refreshIfDue(Clock::shared().now(), stop);
        if (stop.stop_requested()) return;
        MainQueue::shared().post([self, generation] {
            if (self && generation == self->generation_) self->evaluate();
        });
    });
}

std::string AppUpdatePresenter::requiredMessage() const {
    if (auto info = checker_.cachedInfo()) {
        auto languages = platform::SystemLanguages::preferredLanguages();
        if (auto message = info->message(languages.empty() ? "en" : languages.front())) return *message;
    }
    return L10nCatalog::localizedText("update.required.body");
}

void AppUpdatePresenter::dismissRecommendation() {
    if (decision_.target) {
        checker_.defaults->setString(dismissedLatestKey, *decision_.target);
    } else {
        checker_.defaults->remove(dismissedLatestKey);
    }
    setShowsRecommendation(false);
}

void AppUpdatePresenter::openUpdatePage() {
    // A policy address of another scheme (file:, javascript:) could start a local program: only https opens.
    const std::string address = decision_.url && isHTTPS(*decision_.url) ? *decision_.url : builtInUpdatePage();
    // A page no browser opened is said on screen, with its address to copy.
    WebLinkOpener::openWebLink(QUrl(QString::fromStdString(address)));
}

void AppUpdatePresenter::performUpdate(bool required) {
    AppUpdateAction::make(*this, renovix_)
        .perform(required ? AppUpdateAction::Prompt::required : AppUpdateAction::Prompt::recommendation);
}

void AppUpdatePresenter::later() {
    QuillarAnalytics::trackUpdatePrompted(QuillarAnalytics::UpdatePromptLevel::recommended,
                                          QuillarAnalytics::UpdatePromptAction::later);
    dismissRecommendation();
}

void AppUpdatePresenter::hostShown() {
    if (!watchesApplicationState_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        watchesApplicationState_ = true;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) check();
        });
    }
    check();
    if (renovix_) renovix_->autoStartIfRequested();
}

void AppUpdatePresenter::waitForChecksForTesting() {
    queue_->sync([] {});
}

QString AppUpdatePresenter::decisionKind() const {
    switch (decision_.kind) {
    case AppUpdatePolicy::Kind::none: return QStringLiteral("none");
    case AppUpdatePolicy::Kind::recommended: return QStringLiteral("recommended");
    case AppUpdatePolicy::Kind::required: return QStringLiteral("required");
    }
    return QStringLiteral("none");
}

QString AppUpdatePresenter::recommendationMessage() const {
    return QString::fromStdString(
        L10nCatalog::formattedText("update.available.body", {decision_.target.value_or(std::string())}));
}

QString AppUpdatePresenter::updateButtonTitle() const {
    const bool inPlace = renovix_ && renovix_->isAvailable();
    return QString::fromStdString(L10nCatalog::localizedText(inPlace ? "update.mac.restart" : "update.action"));
}

}  // namespace quillar
