#pragma once
// The app appearance the user chose: follow the system, or always light or dark ("lexomir.appAppearance").
#include <optional>
#include <string>

namespace quillar {

enum class AppAppearancePreference { system, light, dark };

inline constexpr char appAppearanceKey[] = "lexomir.appAppearance";

std::string rawValue(AppAppearancePreference preference);
// Only the three exact raw values make a case.
std::optional<AppAppearancePreference> appAppearancePreferenceFromRaw(const std::string& raw);

// Whether views are dark: the choice, or the system's scheme when the choice is to follow it.
bool resolvesToDark(AppAppearancePreference preference, bool systemIsDark);

}  // namespace quillar
