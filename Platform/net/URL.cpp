#include "Platform/net/URL.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quillar::platform {

namespace {

struct CurlURLDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using CurlURL = std::unique_ptr<CURLU, CurlURLDeleter>;

std::string lowercased(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::optional<std::string> part(CURLU* u, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(u, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl_free(value);
    return out;
}

// A scheme is letters, digits, "+", "-" and "." after a first letter, ended by ":".
bool hasScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

bool isRelativeReference(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::iscntrl(c) || c == ' '; });
}

}  // namespace

std::optional<URL> URL::parse(const std::string& text) {
    URL url;
    url.text_ = text;
    if (!hasScheme(text)) {
        if (!isRelativeReference(text)) return std::nullopt;
        return url;
    }
    CurlURL u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    if (auto s = part(u.get(), CURLUPART_SCHEME)) url.scheme_ = lowercased(*s);
    url.host_ = part(u.get(), CURLUPART_HOST);
    if (auto p = part(u.get(), CURLUPART_PORT)) url.port_ = std::stoi(*p);
    return url;
}

std::optional<URL> URL::resolving(const std::string& reference) const {
    if (!scheme_) return parse(reference);
    CurlURL u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, text_.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    if (curl_url_set(u.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    auto full = part(u.get(), CURLUPART_URL);
    return full ? parse(*full) : std::nullopt;
}

}  // namespace quillar::platform
