#pragma once
// The app appearance the user chose, shared by every window and sheet; `dark` resolves it against the desktop's
// colour scheme.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "Quillar/foundation/interface/models/QmlSingleton.h"

#include "Quillar/settings/AppAppearancePreference.h"

class QQmlEngine;
class QJSEngine;

namespace quillar {

class AppAppearanceStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Preference { System = int(AppAppearancePreference::system), Light = int(AppAppearancePreference::light),
                      Dark = int(AppAppearancePreference::dark) };
    Q_ENUM(Preference)

private:
    Q_PROPERTY(Preference preference READ qmlPreference WRITE setQmlPreference NOTIFY preferenceChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)
    Q_PROPERTY(bool dark READ isDark NOTIFY darkChanged)

public:
    static AppAppearanceStore& shared() { return sharedInstance<AppAppearanceStore>(); }
    static AppAppearanceStore* create(QQmlEngine*, QJSEngine*) { return qmlSharedInstance<AppAppearanceStore>(); }

    AppAppearancePreference preference() const { return preference_; }
    void setPreference(AppAppearancePreference preference);
    bool systemDark() const { return systemDark_; }
    bool isDark() const { return resolvesToDark(preference_, systemDark_); }

    // The desktop's scheme, followed while the preference is `system` (the application tells it on palette changes).
    void setSystemDark(bool dark);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void preferenceChanged();
    void systemDarkChanged();
    void darkChanged();

private:
    friend AppAppearanceStore& sharedInstance<AppAppearanceStore>();
    AppAppearanceStore();
    Preference qmlPreference() const { return Preference(int(preference_)); }
    void setQmlPreference(Preference p) { setPreference(AppAppearancePreference(int(p))); }
    void update(AppAppearancePreference preference, bool systemDark);

    AppAppearancePreference preference_ = AppAppearancePreference::system;
    bool systemDark_ = false;
};

}  // namespace quillar
