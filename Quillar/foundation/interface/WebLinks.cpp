#include "Quillar/foundation/interface/WebLinks.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace quillar {

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<std::string> scheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = url[i];
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return lowercased(url.substr(0, colon));
}

// The host of "scheme://[user@]host[:port]/…", lower-cased; none without an authority.
std::optional<std::string> host(const std::string& url) {
    const std::size_t marker = url.find("://");
    if (marker == std::string::npos) return std::nullopt;
    const std::size_t start = marker + 3;
    const std::size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos) authority.erase(colon);
    if (authority.empty()) return std::nullopt;
    return lowercased(authority);
}

}  // namespace

bool isOwnSiteLink(const std::string& url, bool runsOnDesktop) {
    if (runsOnDesktop) return false;
    const std::optional<std::string> s = scheme(url);
    if (!s || (*s != "http" && *s != "https")) return false;
    const std::optional<std::string> h = host(url);
    return h && (*h == productWebDomain || *h == std::string("www.") + productWebDomain);
}

bool isOpenableWebLink(const std::string& url) {
    const std::optional<std::string> s = scheme(url);
    if (!s) return false;
    if (*s == "mailto") return true;
    return (*s == "http" || *s == "https") && host(url).has_value();
}

}  // namespace quillar
