#pragma once
// The user's language preferences as the desktop session states them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// in the platform's identifier form ("de-DE", "pt-BR", "zh-Hant-TW").
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

class SystemLanguages {
public:
    // The preferred languages, most wanted first: the entries of LANGUAGE, then the locale of the first of
    // LC_ALL, LC_MESSAGES, LANG that is set. "C" and "POSIX" name no language and are left out.
    static std::vector<std::string> preferredLanguages();
    // The language code of the current locale ("de" for de_DE.UTF-8), none for the C locale.
    static std::optional<std::string> currentLocaleLanguageCode();
    // Turns a POSIX locale name into an identifier: "sr_RS.UTF-8@latin" -> "sr-RS"; none for C/POSIX/empty.
    static std::optional<std::string> identifierFromPOSIXLocale(const std::string& name);
    // True when text in the language of `identifier` is written right to left.
    static bool isRightToLeft(const std::string& identifier);
    // The device's regional formats (numbers, dates) as an identifier: the locale of the first of LC_ALL,
    // LC_NUMERIC, LC_TIME, LANG that is set; "en-US" for the C locale or none.
    static std::string regionalFormatIdentifier();
    // The decimal separator numbers use in the language of `identifier` ("," for "de").
    static std::string decimalSeparator(const std::string& identifier);
};

}  // namespace quillar::platform
