#include "Quillar/settings/AppAppearancePreference.h"

namespace quillar {

std::string rawValue(AppAppearancePreference preference) {
    switch (preference) {
        case AppAppearancePreference::system: return "system";
        case AppAppearancePreference::light: return "light";
        case AppAppearancePreference::dark: return "dark";
    }
    return {};
}

std::optional<AppAppearancePreference> appAppearancePreferenceFromRaw(const std::string& raw) {
    for (auto p : {AppAppearancePreference::system, AppAppearancePreference::light, AppAppearancePreference::dark})
        if (rawValue(p) == raw) return p;
    return std::nullopt;
}

bool resolvesToDark(AppAppearancePreference preference, bool systemIsDark) {
    switch (preference) {
        case AppAppearancePreference::dark: return true;
        case AppAppearancePreference::light: return false;
        case AppAppearancePreference::system: return systemIsDark;
    }
    return false;
}

}  // namespace quillar
