#include "Quillar/foundation/interface/models/AppLanguageStore.h"

#include <QPointer>
#include <QVariantMap>

#include "Platform/defaults/Defaults.h"
#include "Platform/locale/SystemLanguages.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/preferences/UbiquitousPreferences.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

AppLanguagePreference storedPreference() {
    auto value = platform::Defaults::standard().object(appLanguageDefaultsKey);
    std::optional<std::string> text;
    if (value && value->string()) text = *value->string();
    return appLanguagePreferenceFromStored(text);
}

// What usage analytics hears of a language: "system", or the code before its first "-".
std::string analyticsValue(AppLanguagePreference choice) {
    std::string c = code(choice);
    return c.substr(0, c.find('-'));
}

}  // namespace

AppLanguageStore::Environment AppLanguageStore::processEnvironment() {
    return Environment{&L10nCatalog::shared(), &MainQueue::shared(), &NotificationCenter::defaultCenter(),
                       [] { return preferredSystemLanguageCode(); }};
}

AppLanguageStore::AppLanguageStore(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    // A language chosen on another device must be in the user defaults before the first read.
    UbiquitousPreferences::bootstrap();
    preference_ = storedPreference();
    appliedRootLanguageCode_ = effectiveLanguageCode();
    syncCatalogueLanguage();
    QPointer<AppLanguageStore> self(this);
    cloudObserver_ = environment_.notifications->addObserver(
        UbiquitousPreferences::didApplyFromCloudNotification, environment_.queue, [self](const Notification&) {
            if (self) self->reloadFromDefaults();
        });
}

AppLanguageStore::~AppLanguageStore() { cancelRootRefresh(); }

AppLanguageStore& AppLanguageStore::shared() {
    // Lives as long as the process.
    static AppLanguageStore* store = new AppLanguageStore();
    return *store;
}

void AppLanguageStore::setPreference(AppLanguagePreference preference) {
    AppLanguagePreference old = preference_;
    preference_ = preference;
    preferenceDidChange(old);
}

void AppLanguageStore::preferenceDidChange(AppLanguagePreference oldValue) {
    if (preference_ == oldValue) return;
    platform::Defaults::standard().setString(appLanguageDefaultsKey, code(preference_));
    UbiquitousPreferences::mirrorIfListed(appLanguageDefaultsKey);
    emit preferenceChanged();
}

std::string AppLanguageStore::effectiveLanguageCode() const {
    if (preference_ != AppLanguagePreference::system) return code(preference_);
    return environment_.systemLanguageCode ? environment_.systemLanguageCode() : std::string("en");
}

Qt::LayoutDirection AppLanguageStore::layoutDirection() const {
    return platform::SystemLanguages::isRightToLeft(appliedRootLanguageCode_) ? Qt::RightToLeft : Qt::LeftToRight;
}

void AppLanguageStore::setAppliedRootLanguageCode(const std::string& code) {
    bool changed = code != appliedRootLanguageCode_;
    appliedRootLanguageCode_ = code;
    syncCatalogueLanguage();
    if (changed) emit appliedRootLanguageCodeChanged();
}

void AppLanguageStore::syncCatalogueLanguage() { environment_.catalogue->setLanguageCode(appliedRootLanguageCode_); }

void AppLanguageStore::cancelRootRefresh() {
    if (rootRefreshTask_) rootRefreshTask_->cancel();
    rootRefreshTask_.reset();
}

void AppLanguageStore::scheduleRootRefresh(Duration delay) {
    if (effectiveLanguageCode() == appliedRootLanguageCode_) return;
    cancelRootRefresh();
    QPointer<AppLanguageStore> self(this);
    rootRefreshTask_ = environment_.queue->postAfter(delay, [self] {
        if (!self) return;
        self->rootRefreshTask_.reset();
        self->setAppliedRootLanguageCode(self->effectiveLanguageCode());
    });
}

void AppLanguageStore::reloadFromDefaults() {
    AppLanguagePreference stored = storedPreference();
    if (stored != preference_) setPreference(stored);
    std::string effective = effectiveLanguageCode();
    if (effective != appliedRootLanguageCode_) {
        cancelRootRefresh();
        setAppliedRootLanguageCode(effective);
    }
}

void AppLanguageStore::selectLanguage(AppLanguagePreference choice, std::function<void()> onEffectiveLanguageChange) {
    std::string previousCode = appliedRootLanguageCode_;
    if (choice != preference_) QuillarAnalytics::trackSettingChanged(QuillarAnalytics::appLanguageSetting, analyticsValue(choice));
    setPreference(choice);
    if (effectiveLanguageCode() == previousCode) return;
    QPointer<AppLanguageStore> self(this);
    environment_.queue->postAfter(pickerFollowUpDelay, [self, onEffectiveLanguageChange] {
        if (onEffectiveLanguageChange) onEffectiveLanguageChange();
        if (self) self->scheduleRootRefresh(rootRefreshDelay);
    });
}

QVariantList AppLanguageStore::languages() const {
    QVariantList rows;
    for (auto preference : allCases<AppLanguagePreference>()) {
        QVariantMap row;
        row.insert("code", QString::fromStdString(code(preference)));
        // The system choice's name is a catalogue text: take it from this store's catalogue.
        std::string name = preference == AppLanguagePreference::system
                               ? environment_.catalogue->text("settings.language.system")
                               : displayName(preference);
        row.insert("displayName", QString::fromStdString(name));
        rows.append(row);
    }
    return rows;
}

void AppLanguageStore::selectLanguageCode(const QString& code, const QJSValue& onEffectiveLanguageChange) {
    auto choice = enumFromRawValue<AppLanguagePreference>(code.toStdString());
    if (!choice) return;
    std::function<void()> callback;
    if (onEffectiveLanguageChange.isCallable()) callback = [f = onEffectiveLanguageChange]() mutable { f.call(); };
    selectLanguage(*choice, std::move(callback));
}

}  // namespace quillar
