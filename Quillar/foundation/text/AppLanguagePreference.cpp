#include "Quillar/foundation/text/AppLanguagePreference.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {
constexpr std::array<std::string_view, 21> kDisplayNames = {
    "",           "日本語",   "English", "Deutsch",      "Español", "中文（简体）",     "中文（繁體）",
    "Français",   "Italiano", "Dansk",   "한국어",       "Português (Brasil)", "Nederlands", "Svenska",
    "Norsk Bokmål", "Polski", "Русский", "العربية",      "Türkçe",  "हिन्दी",            "Bahasa Indonesia",
};
}  // namespace

std::string displayName(AppLanguagePreference preference) {
    if (preference == AppLanguagePreference::system) return L10nCatalog::localizedText("settings.language.system");
    return std::string(kDisplayNames[static_cast<std::size_t>(preference)]);
}

AppLanguagePreference appLanguagePreferenceFromStored(const std::optional<std::string>& stored) {
    if (!stored) return AppLanguagePreference::system;
    return enumFromRawValue<AppLanguagePreference>(*stored).value_or(AppLanguagePreference::system);
}

const std::vector<std::string>& supportedLanguageCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (auto preference : allCases<AppLanguagePreference>())
            if (preference != AppLanguagePreference::system) out.push_back(code(preference));
        return out;
    }();
    return codes;
}

}  // namespace quillar
