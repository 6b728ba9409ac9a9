#include <algorithm>

#include "Platform/locale/SystemLanguages.h"
#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string chineseScriptCode(const std::string& lowered) {
    for (const char* traditional : {"hant", "tw", "hk", "mo"})
        if (contains(lowered, traditional)) return "zh-Hant";
    return "zh-Hans";
}

}  // namespace

std::optional<std::string> matchSupportedLanguage(const std::string& identifier) {
    std::string id = identifier;
    std::replace(id.begin(), id.end(), '_', '-');
    const auto& codes = supportedLanguageCodes();
    if (std::find(codes.begin(), codes.end(), id) != codes.end()) return id;

    std::string lowered = lowercased(id);
    if (startsWith(lowered, "zh")) return chineseScriptCode(lowered);
    if (startsWith(lowered, "pt")) return "pt-BR";
    if (startsWith(lowered, "nb") || startsWith(lowered, "nn") || lowered == "no") return "nb";

    std::string base = id.substr(0, id.find('-'));
    for (const auto& code : codes) {
        std::string candidate = lowercased(code);
        if (candidate == base || startsWith(candidate, base + "-")) return code;
    }
    return std::nullopt;
}

std::string preferredSystemLanguageCode(const std::vector<std::string>& preferredLanguages,
                                        const std::optional<std::string>& currentLocaleLanguage) {
    for (const auto& identifier : preferredLanguages)
        if (auto match = matchSupportedLanguage(identifier)) return *match;
    if (currentLocaleLanguage)
        if (auto match = matchSupportedLanguage(*currentLocaleLanguage)) return *match;
    return "en";
}

std::string preferredSystemLanguageCode() {
    return preferredSystemLanguageCode(platform::SystemLanguages::preferredLanguages(),
                                       platform::SystemLanguages::currentLocaleLanguageCode());
}

}  // namespace quillar
