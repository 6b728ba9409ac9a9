#pragma once
// The interface language the user chose: the system's language or one of twenty fixed languages. Persisted by its
// code under "lexomir.appLanguage".
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

enum class AppLanguagePreference {
    system, ja, en, de, es, zhHans, zhHant, fr, it, da, ko, ptBR, nl, sv, nb, pl, ru, ar, tr, hi, id,
};

template <>
struct EnumRawValues<AppLanguagePreference> {
    static constexpr std::array<std::string_view, 21> values = {
        "system", "ja", "en", "de", "es", "zh-Hans", "zh-Hant", "fr", "it", "da", "ko",
        "pt-BR",  "nl", "sv", "nb", "pl", "ru",      "ar",      "tr", "hi", "id",
    };
};

inline constexpr const char* appLanguageDefaultsKey = "lexomir.appLanguage";

// The language code (the raw value; "system" for the system choice).
inline std::string code(AppLanguagePreference preference) { return std::string(rawValue(preference)); }
// The picker's text: the language's own name, never translated; the catalogue text for the system choice.
std::string displayName(AppLanguagePreference preference);
// A stored value read back: absent or unrecognised values count as the system choice.
AppLanguagePreference appLanguagePreferenceFromStored(const std::optional<std::string>& stored);

// The twenty codes without "system", in case order.
const std::vector<std::string>& supportedLanguageCodes();

// The supported code for one system language identifier ("en_GB" -> "en", "zh-TW" -> "zh-Hant"), or none.
std::optional<std::string> matchSupportedLanguage(const std::string& identifier);
// The first supported match among the preferred languages, else the current locale's language, else "en".
std::string preferredSystemLanguageCode(const std::vector<std::string>& preferredLanguages,
                                        const std::optional<std::string>& currentLocaleLanguage);
// The same over the desktop session's language settings.
std::string preferredSystemLanguageCode();

}  // namespace quillar
