#include "Quillar/app/AppUpdateInfo.h"

namespace quillar {

namespace {

std::string asciiLowercased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

std::optional<std::string> messageWithLowercasedKey(const std::map<std::string, std::string>& messages,
                                                    const std::string& wanted) {
    for (const auto& [key, text] : messages) {
        if (asciiLowercased(key) == wanted) return text;
    }
    return std::nullopt;
}

}  // namespace

const AppUpdateInfo& AppUpdateInfo::empty() {
    static const AppUpdateInfo info;
    return info;
}

std::optional<std::string> AppUpdateInfo::message(const std::string& language) const {
    const std::string tag = asciiLowercased(language);
    if (auto exact = messageWithLowercasedKey(messages, tag)) return exact;
    const std::string base = tag.substr(0, tag.find_first_of("-_"));
    if (auto baseMatch = messageWithLowercasedKey(messages, base)) return baseMatch;
    if (auto english = messages.find("en"); english != messages.end()) return english->second;
    return std::nullopt;
}

}  // namespace quillar
