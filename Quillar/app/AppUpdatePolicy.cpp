#include "Quillar/app/AppUpdatePolicy.h"

#include <nlohmann/json.hpp>

#include "Platform/net/URL.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

using nlohmann::json;

// Deeper documents are refused: nothing in a policy nests this far.
constexpr int maximumNesting = 64;

json parseBounded(std::string_view data) {
    try {
        return json::parse(data.begin(), data.end(), [](int depth, json::parse_event_t, json&) {
            if (depth > maximumNesting) throw AppUpdatePolicy::ParseError(AppUpdatePolicy::ParseError::Code::badJSON,
                                                                          "nested too deeply");
            return true;
        });
    } catch (const json::exception& error) {
        throw AppUpdatePolicy::ParseError(AppUpdatePolicy::ParseError::Code::badJSON, error.what());
    }
}

const json* member(const json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> nonEmptyText(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    return value->get<std::string>();
}

// Only whole numbers that fit 64 bits; anything else counts as absent.
std::optional<std::int64_t> wholeNumber(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value) return std::nullopt;
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
    if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::uint64_t(INT64_MAX)) {
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    }
    return std::nullopt;
}

std::optional<std::string> urlText(const json& object, const char* key) {
    auto text = nonEmptyText(object, key);
    if (!text || !platform::URL::parse(*text)) return std::nullopt;
    return text;
}

std::map<std::string, std::string> messages(const json& object) {
    std::map<std::string, std::string> result;
    const json* value = member(object, "message");
    if (!value || !value->is_object()) return result;
    for (const auto& [language, text] : value->items()) {
        if (text.is_string() && !text.get_ref<const std::string&>().empty()) result[language] = text.get<std::string>();
    }
    return result;
}

bool isASCIILetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The list as a whole: one element that is no three-letter code makes the field absent.
std::optional<std::set<std::string>> storefronts(const json& object, const char* key) {
    const json* value = member(object, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::set<std::string> codes;
    for (const json& element : *value) {
        if (!element.is_string()) return std::nullopt;
        std::string code = trimmingWhitespace(element.get_ref<const std::string&>());
        if (code.size() != 3) return std::nullopt;
        for (char& c : code) {
            if (!isASCIILetter(c)) return std::nullopt;
            if (c >= 'a') c = char(c - 'a' + 'A');
        }
        codes.insert(code);
    }
    return codes;
}

std::optional<MainlandAIConfig> aiMainland(const json& object) {
    const json* value = member(object, "aiMainland");
    if (!value || !value->is_object()) return std::nullopt;
    return MainlandAIConfig::parse(value->dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace

const AppUpdatePolicy::Decision& AppUpdatePolicy::Decision::none() {
    static const Decision decision;
    return decision;
}

AppUpdateInfo AppUpdatePolicy::parse(std::string_view data, const std::string& platform) {
    const json document = parseBounded(data);
    const json* platforms = document.is_object() ? member(document, "platforms") : nullptr;
    if (!platforms || !platforms->is_object()) throw ParseError(ParseError::Code::noPlatforms, "no platforms");
    const json* entry = member(*platforms, platform.c_str());
    if (!entry || !entry->is_object()) return AppUpdateInfo::empty();
    AppUpdateInfo info;
    info.minimumVersion = nonEmptyText(*entry, "minimumVersion");
    info.minimumBuild = wholeNumber(*entry, "minimumBuild");
    info.latestVersion = nonEmptyText(*entry, "latestVersion");
    info.latestBuild = wholeNumber(*entry, "latestBuild");
    info.url = urlText(*entry, "url");
    info.messages = messages(*entry);
    info.translationWithheldStorefronts = storefronts(*entry, "translationWithheldStorefronts");
    info.translationSystemOnlyStorefronts = storefronts(*entry, "translationSystemOnlyStorefronts");
    info.aiMainland = aiMainland(*entry);
    info.translationHostOff = nonEmptyText(*entry, "translationHostOff");
    info.translationRequestsOff = nonEmptyText(*entry, "translationRequestsOff");
    return info;
}

}  // namespace quillar
