#pragma once
// What the update policy says for this application's platform.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "Quillar/models/MainlandAIConfig.h"

namespace quillar {

struct AppUpdateInfo {
    std::optional<std::string> minimumVersion;
    std::optional<std::int64_t> minimumBuild;
    std::optional<std::string> latestVersion;
    std::optional<std::int64_t> latestBuild;
    std::optional<std::string> url;
    // Language tag to message.
    std::map<std::string, std::string> messages;
    // Three-letter storefront codes, upper case.
    std::optional<std::set<std::string>> translationWithheldStorefronts;
    std::optional<std::set<std::string>> translationSystemOnlyStorefronts;
    std::optional<MainlandAIConfig> aiMainland;
    std::optional<std::string> translationHostOff;
    std::optional<std::string> translationRequestsOff;

    bool operator==(const AppUpdateInfo&) const = default;

    // Every field absent, no messages.
    static const AppUpdateInfo& empty();

    // The message for a language tag: an exact match (letter case ignored), then the base language, then "en".
    std::optional<std::string> message(const std::string& language) const;
};

}  // namespace quillar
