#pragma once
// The interface language at run time: the user's choice (`preference`) and the language the interface is built
// in (`appliedRootLanguageCode`). A choice in the picker turns the interface about 580 ms later; a choice arriving
// from another device through the preference mirror turns it at once. Main thread only.
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <string>

#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class L10nCatalog;
class MainQueue;
class NotificationCenter;
class ObservationToken;
class ScheduledWork;

class AppLanguageStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's shared language store is handed to the views that show it.")
    Q_PROPERTY(QString preference READ preferenceCode NOTIFY preferenceChanged)
    // The row of `preference` among `languages`.
    Q_PROPERTY(int preferenceIndex READ preferenceIndex NOTIFY preferenceChanged)
    Q_PROPERTY(QString appliedRootLanguageCode READ appliedRootLanguageCodeText NOTIFY appliedRootLanguageCodeChanged)
    Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY appliedRootLanguageCodeChanged)
    // The picker's rows in case order: maps with "code" and "displayName".
    Q_PROPERTY(QVariantList languages READ languages NOTIFY appliedRootLanguageCodeChanged)

public:
    static constexpr Duration pickerFollowUpDelay = Milliseconds(200);
    static constexpr Duration rootRefreshDelay = Milliseconds(380);

    // What a store works with; the shared store uses the process-wide ones.
    struct Environment {
        L10nCatalog* catalogue = nullptr;
        MainQueue* queue = nullptr;
        NotificationCenter* notifications = nullptr;
        std::function<std::string()> systemLanguageCode;
    };
    static Environment processEnvironment();

    explicit AppLanguageStore(Environment environment = processEnvironment(), QObject* parent = nullptr);
    ~AppLanguageStore() override;

    // Created on first use, which the application makes on the main thread at start-up.
    static AppLanguageStore& shared();

    AppLanguagePreference preference() const { return preference_; }
    // Assigns the choice; a different one is stored and mirrored.
    void setPreference(AppLanguagePreference preference);
    const std::string& appliedRootLanguageCode() const { return appliedRootLanguageCode_; }
    // The chosen language, or the system's when the choice is the system language.
    std::string effectiveLanguageCode() const;
    Qt::LayoutDirection layoutDirection() const;

    // Applies the effective language after `delay`, replacing a refresh still pending.
    void scheduleRootRefresh(Duration delay);
    // Re-reads the stored choice and applies it at once.
    void reloadFromDefaults();
    // The picker's selection: reports and stores the choice; when the interface language has to change, calls
    // `onEffectiveLanguageChange` after 200 ms and applies the language 380 ms after that.
    void selectLanguage(AppLanguagePreference choice, std::function<void()> onEffectiveLanguageChange = {});

    QString preferenceCode() const { return QString::fromStdString(code(preference_)); }
    int preferenceIndex() const { return static_cast<int>(preference_); }
    QString appliedRootLanguageCodeText() const { return QString::fromStdString(appliedRootLanguageCode_); }
    QVariantList languages() const;
    // The picker's entry point: the code of the chosen row and an optional function to call before the switch.
    Q_INVOKABLE void selectLanguageCode(const QString& code, const QJSValue& onEffectiveLanguageChange = QJSValue());

signals:
    void preferenceChanged();
    void appliedRootLanguageCodeChanged();

private:
    void preferenceDidChange(AppLanguagePreference oldValue);
    void setAppliedRootLanguageCode(const std::string& code);
    void syncCatalogueLanguage();
    void cancelRootRefresh();

    Environment environment_;
    AppLanguagePreference preference_ = AppLanguagePreference::system;
    std::string appliedRootLanguageCode_;
    std::shared_ptr<ScheduledWork> rootRefreshTask_;
    std::shared_ptr<ObservationToken> cloudObserver_;
};

}  // namespace quillar
