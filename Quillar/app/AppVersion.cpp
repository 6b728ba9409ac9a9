#include "Quillar/app/AppVersion.h"

#include <charconv>
#include <vector>

#include "Quillar/help/AppInfo.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

std::vector<std::int64_t> versionParts(std::string_view text) {
    const std::string trimmed = trimmingWhitespace(text);
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        std::size_t dot = trimmed.find('.', start);
        if (dot == std::string::npos) dot = trimmed.size();
        std::string_view part(trimmed.data() + start, dot - start);
        if (!part.empty()) parts.push_back(parseWholeInteger(part).value_or(0));
        start = dot + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::int64_t> parseWholeInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
    std::string signedText = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size()) return std::nullopt;
    return value;
}

int compareVersions(std::string_view a, std::string_view b) {
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::int64_t l = i < left.size() ? left[i] : 0;
        std::int64_t r = i < right.size() ? right[i] : 0;
        if (l != r) return l < r ? -1 : 1;
    }
    return 0;
}

std::string shortVersionFrom(const char* configured) {
    return configured && *configured ? std::string(configured) : std::string("0");
}

std::int64_t buildNumberFrom(const char* configured) {
    return configured ? parseWholeInteger(configured).value_or(0) : 0;
}

namespace {
// AppInfo shows a dash for a value the build left empty.
std::string configuredOrEmpty(std::string value) { return value == "\u2014" ? std::string() : value; }
}  // namespace

std::string appShortVersion() { return shortVersionFrom(configuredOrEmpty(AppInfo::shortVersion()).c_str()); }
std::int64_t appBuildNumber() { return buildNumberFrom(configuredOrEmpty(AppInfo::buildNumber()).c_str()); }

}  // namespace quillar
