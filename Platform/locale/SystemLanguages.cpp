#include "Platform/locale/SystemLanguages.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include <cstdlib>

namespace quillar::platform {

namespace {

std::optional<std::string> environment(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

std::optional<std::string> sessionLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto v = environment(name)) return v;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> SystemLanguages::identifierFromPOSIXLocale(const std::string& name) {
    std::string id = name.substr(0, name.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX") return std::nullopt;
    for (auto& c : id)
        if (c == '_') c = '-';
    return id;
}

std::vector<std::string> SystemLanguages::preferredLanguages() {
    std::vector<std::string> out;
    if (auto list = environment("LANGUAGE")) {
        std::size_t start = 0;
        while (start <= list->size()) {
            auto end = list->find(':', start);
            if (end == std::string::npos) end = list->size();
            if (auto id = identifierFromPOSIXLocale(list->substr(start, end - start))) out.push_back(*id);
            start = end + 1;
        }
    }
    if (auto name = sessionLocaleName())
        if (auto id = identifierFromPOSIXLocale(*name)) out.push_back(*id);
    return out;
}

std::string SystemLanguages::regionalFormatIdentifier() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG"})
        if (auto value = environment(name)) return identifierFromPOSIXLocale(*value).value_or("en-US");
    return "en-US";
}

std::optional<std::string> SystemLanguages::currentLocaleLanguageCode() {
    auto name = sessionLocaleName();
    if (!name) return std::nullopt;
    auto id = identifierFromPOSIXLocale(*name);
    if (!id) return std::nullopt;
    return id->substr(0, id->find('-'));
}

bool SystemLanguages::isRightToLeft(const std::string& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier, status);
    return U_SUCCESS(status) && locale.isRightToLeft();
}

std::string SystemLanguages::decimalSeparator(const std::string& identifier) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(identifier, status);
    if (U_FAILURE(status)) return ".";
    icu::DecimalFormatSymbols symbols(locale, status);
    if (U_FAILURE(status)) return ".";
    std::string out;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(out);
    return out.empty() ? "." : out;
}

}  // namespace quillar::platform
