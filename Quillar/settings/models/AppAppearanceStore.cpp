#include "Quillar/settings/models/AppAppearanceStore.h"

#include <QGuiApplication>
#include <QPalette>

#include "Platform/defaults/Defaults.h"

namespace quillar {

namespace {

bool paletteIsDark() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

AppAppearanceStore::AppAppearanceStore() {
    const auto raw = platform::Defaults::standard().stringForKey(appAppearanceKey);
    preference_ = raw ? appAppearancePreferenceFromRaw(*raw).value_or(AppAppearancePreference::system)
                      : AppAppearancePreference::system;
    systemDark_ = paletteIsDark();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::paletteChanged, this, [this] { setSystemDark(paletteIsDark()); });
}

void AppAppearanceStore::setPreference(AppAppearancePreference preference) {
    if (preference == preference_) return;
    platform::Defaults::standard().setString(appAppearanceKey, rawValue(preference));
    update(preference, systemDark_);
}

void AppAppearanceStore::setSystemDark(bool dark) { update(preference_, dark); }

void AppAppearanceStore::update(AppAppearancePreference preference, bool systemDark) {
    const bool wasDark = isDark();
    const bool preferenceChanges = preference != preference_;
    const bool systemChanges = systemDark != systemDark_;
    preference_ = preference;
    systemDark_ = systemDark;
    if (preferenceChanges) emit preferenceChanged();
    if (systemChanges) emit systemDarkChanged();
    if (wasDark != isDark()) emit darkChanged();
}

}  // namespace quillar
