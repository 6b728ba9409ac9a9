#include "Quillar/zozudu/AccountServerBaseURL.h"

#include "BuildInfo.h"
#include "Platform/net/URL.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {
constexpr const char* productAddress = "https://quillar.app/";
}  // namespace

std::optional<std::string> configuredAccountServerBaseURL(const std::string& configured) {
    std::string text = trimmingWhitespaceAndNewlines(configured);
    if (text.empty() || text.rfind("$(", 0) == 0) return std::nullopt;
    auto url = platform::URL::parse(text);
    // Sign-in and policy requests go there: only an encrypted address with a host is accepted.
    if (!url || url->scheme() != "https" || !url->host() || url->host()->empty()) return std::nullopt;
    if (text.back() != '/') text += '/';
    return text;
}

std::string accountServerBaseURL() {
    static const std::string base = configuredAccountServerBaseURL(QUILLAR_BASE_URL).value_or(productAddress);
    return base;
}

}  // namespace quillar
