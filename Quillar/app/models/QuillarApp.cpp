#include "Quillar/app/models/QuillarApp.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/MemoryWarnings.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "Quillar/notes/NotesLink.h"
#include "Quillar/notes/models/NotesLinkInbox.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarObservability.h"
#include "Quillar/translation/TranslationDoorbellHooks.h"
#include "Quillar/translation/TranslationHostClientAPI.h"

namespace quillar {

QuillarApp::Services QuillarApp::Services::standard() {
    Services services;
    services.startObservability = [] { QuillarObservability::start(); };
    services.startPreferenceMirror = [] { UbiquitousPreferences::start(); };
    services.installMemoryWarningObserver = [] { MemoryWarnings::installObserver(); };
    services.createTransferSession = [] {
        QuillarBackgroundTransferSession::removeStartupLeftovers();
        QuillarBackgroundTransferSession::shared();
    };
    services.installAwayTranslationSwitch = [] {
        TranslationDoorbellHooks::installAwayTranslationSwitch(
            [] { return platform::Defaults::standard().boolForKey(awayTranslationKey); });
    };
    services.installPairedHostCredentialsProvider = [] {
        TranslationDoorbellHooks::installPairedHostCredentialsProvider(
            [] { return pairedHostKey(*TranslationHostClientAPI::shared()); });
    };
    return services;
}

std::vector<QuillarApp::StartupStep> QuillarApp::startupSteps(const Services& services) {
    return {
        {"observability", services.startObservability},
        {"preference-mirror", services.startPreferenceMirror},
        {"memory-warnings", services.installMemoryWarningObserver},
        {"transfer-session", services.createTransferSession},
        {"index-maintenance", services.registerIndexMaintenance},
        {"away-translation-switch", services.installAwayTranslationSwitch},
        {"paired-host-credentials", services.installPairedHostCredentialsProvider},
    };
}

void QuillarApp::runStartup(const Services& services) {
    for (const auto& step : startupSteps(services)) {
        if (step.run) step.run();
    }
}

std::optional<std::vector<std::uint8_t>> QuillarApp::pairedHostKey(const TranslationHostClientAPI& client) {
    if (!client.paired()) return std::nullopt;
    auto text = client.storedKeyText();
    if (!text) return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(*text),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& bytes = *decoded;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void QuillarApp::handleOpenURL(const QUrl& url) {
    if (auto source = NotesLink::parse(url.toString(QUrl::FullyEncoded).toStdString())) {
        QuillarAnalytics::trackFeatureUsed(notesLinkFeature);
        NotesLinkInbox::shared().setPending(std::move(source));
        return;
    }
    if (url.isLocalFile()) IncomingPDFStore::shared().append(url);
}

QUrl QuillarApp::urlFromLaunchArgument(const QString& argument, const QString& workingFolder) {
    // "C:" style and bare paths have no scheme of two or more letters followed by ":".
    const QUrl asURL(argument, QUrl::StrictMode);
    if (asURL.isValid() && asURL.scheme().size() > 1) return asURL;
    const QString path = QFileInfo(argument).isAbsolute() ? argument : QDir(workingFolder).absoluteFilePath(argument);
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

ApplicationState QuillarApp::phaseOf(bool applicationActive, bool windowShown) {
    return applicationStateOf(applicationActive, windowShown);
}

QuillarApp& QuillarApp::shared() {
    static QuillarApp* app = new QuillarApp;
    return *app;
}

void QuillarApp::addActiveHook(std::string name, std::function<void()> hook) {
    activeHooks_.push_back({std::move(name), std::move(hook)});
}

void QuillarApp::addBackgroundHook(std::string name, std::function<void()> hook) {
    backgroundHooks_.push_back({std::move(name), std::move(hook)});
}

void QuillarApp::notePhase(ApplicationState phase) {
    const bool first = !phase_.has_value();
    const bool changed = !first && *phase_ != phase;
    phase_ = phase;
    if (!changed) return;
    const auto* hooks = phase == ApplicationState::active       ? &activeHooks_
                        : phase == ApplicationState::background ? &backgroundHooks_
                                                                : nullptr;
    if (!hooks) return;
    // A hook may add hooks; run the ones present now.
    const auto now = *hooks;
    for (const auto& hook : now) {
        if (hook.run) hook.run();
    }
}

void QuillarApp::resetForTesting() {
    activeHooks_.clear();
    backgroundHooks_.clear();
    phase_.reset();
}

}  // namespace quillar
