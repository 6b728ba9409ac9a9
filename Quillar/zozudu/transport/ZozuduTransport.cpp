#include "Quillar/zozudu/transport/ZozuduTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "Platform/net/URL.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

using platform::DataRequest;
using platform::DataResponse;
using platform::HTTPRequest;
using platform::NetworkError;

namespace {

std::string trimSlashes(const std::string& text) {
    const auto first = text.find_first_not_of('/');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of('/');
    return text.substr(first, last - first + 1);
}

std::string percentEncoded(const std::string& text) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string lowercased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isIPAddress(const std::string& host) {
    return host.find(':') != std::string::npos ||
           std::all_of(host.begin(), host.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
}

// The domain the API host lies under: the host without its first label when it has three or more.
std::string parentDomain(const std::string& host) {
    if (isIPAddress(host)) return host;
    const auto dots = std::count(host.begin(), host.end(), '.');
    if (dots < 2) return host;
    return host.substr(host.find('.') + 1);
}

// The path of an absolute URL ("/" when it has none), "?" for text that is no URL.
std::string urlPath(const std::string& url) {
    const auto scheme = url.find("://");
    if (url.empty() || scheme == std::string::npos) return "?";
    const auto start = url.find('/', scheme + 3);
    if (start == std::string::npos) return "/";
    const auto end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isValidUTF8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2) || (extra == 3 && c > 0xF4)) return false;
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        if (extra == 2) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return false;
        } else if (extra == 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return false;
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

std::optional<std::string> bodyText(const std::string& body) {
    if (!isValidUTF8(body)) return std::nullopt;
    return body;
}

}  // namespace

ZozuduTransport::ZozuduTransport(std::string baseURL, KeySource keys, platform::DataRequestOptions options,
                                 Sleeper sleeper, PathStatus pathStatus)
    : baseURL_(std::move(baseURL)),
      keys_(std::move(keys)),
      options_(std::move(options)),
      sleeper_(std::move(sleeper)),
      pathStatus_(std::move(pathStatus)) {
    if (auto url = platform::URL::parse(trimSlashes(baseURL_)); url && url->host()) apiHost_ = lowercased(*url->host());
    webDomain_ = parentDomain(apiHost_);
    auto callerHook = options_.onRedirect;
    options_.onRedirect = [this, callerHook](const platform::HTTPResponse& redirect, HTTPRequest& next) {
        auto url = platform::URL::parse(next.url);
        const std::string host = url && url->host() ? lowercased(*url->host()) : std::string();
        if (!isZozuduHost(host)) {
            next.headers.remove("Authorization");
            next.headers.remove("Zozudu-API-Version");
        }
        if (callerHook) callerHook(redirect, next);
    };
}

bool ZozuduTransport::isZozuduHost(const std::string& host) const {
    if (host.empty()) return false;
    if (host == apiHost_ || host == webDomain_) return true;
    if (isIPAddress(webDomain_)) return false;
    return host.size() > webDomain_.size() + 1 && host.ends_with("." + webDomain_);
}

std::string ZozuduTransport::makeURL(const std::string& path, const QueryItems& query) const {
    std::string text = trimSlashes(baseURL_) + (path.starts_with('/') ? path : "/" + path);
    if (!query.empty()) {
        text += '?';
        for (std::size_t i = 0; i < query.size(); ++i) {
            if (i) text += '&';
            text += percentEncoded(query[i].first) + "=" + percentEncoded(query[i].second);
        }
    }
    auto url = platform::URL::parse(text);
    if (!url || !url->scheme() || !url->host() || url->host()->empty()) {
        throw NetworkError(NetworkError::badURL, "the Zozudu address cannot be formed");
    }
    return text;
}

HTTPRequest ZozuduTransport::authorizedRequest(const std::string& url) const {
    const ZozuduAPIKeyLookup lookup = keys_ ? keys_() : ZozuduAPIKeyLookup::missing();
    if (lookup.outcome == ZozuduAPIKeyLookup::Outcome::unavailable) throw ZozuduAPIError::keychainLocked();
    if (lookup.outcome != ZozuduAPIKeyLookup::Outcome::found) throw ZozuduAPIError::authRequired();
    HTTPRequest request(url);
    request.headers.set("Zozudu-API-Version", "3");
    request.headers.set("Authorization", "Bearer " + lookup.key);
    return request;
}

void ZozuduTransport::sleep(double seconds, std::stop_token stop) const {
    seconds = std::max(0.0, seconds);
    if (sleeper_) {
        sleeper_(seconds, stop);
        return;
    }
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, std::chrono::duration<double>(seconds), [] { return false; });
    if (stop.stop_requested()) throw CancellationError();
}

bool ZozuduTransport::isPathSatisfied() const {
    return !pathStatus_ || pathStatus_() == platform::NetworkPathStatus::satisfied;
}

DataResponse ZozuduTransport::perform(const HTTPRequest& request, std::stop_token stop) const {
    int attempt = 1;
    int rateLimitRetries = 0;
    const std::string method = request.method.empty() ? "GET" : request.method;
    auto logRetry = [&](const std::string& reason) {
        DiagnosticsLog::append("zozudu", method + " " + urlPath(request.url) + ": " + reason + ", try " +
                                             std::to_string(attempt + 1));
    };
    for (;;) {
        DataResponse response;
        try {
            response = DataRequest::perform(request, options_, stop);
        } catch (const NetworkError& error) {
            if (error.code() == NetworkError::cancelled) {
                throw ZozuduAPIError::networkError(std::current_exception());
            }
            // Without a usable path a retry cannot help, and callers should hear "offline", not "server trouble".
            if (!isPathSatisfied()) {
                throw ZozuduAPIError::networkError(std::make_exception_ptr(
                    NetworkError(NetworkError::notConnectedToInternet, "the device is not connected to a network")));
            }
            if (auto pause = retry_.pause(error.code(), method, attempt)) {
                logRetry("URLError " + std::to_string(error.code()));
                sleep(*pause, stop);
                ++attempt;
                continue;
            }
            throw ZozuduAPIError::networkError(std::current_exception());
        }
        const int status = response.response.statusCode;
        const auto retryAfter = retryAfterSeconds(response.response.headers.value("Retry-After"));
        if (status == 429 && rateLimitRetries < ZozuduRetryPolicy::maximumRateLimitRetries) {
            ++rateLimitRetries;
            sleep(ZozuduRetryPolicy::rateLimitWait(retryAfter, rateLimitRetries), stop);
            continue;
        }
        if (auto pause = retry_.statusPause(status, method, retryAfter, attempt)) {
            logRetry("HTTP " + std::to_string(status));
            sleep(*pause, stop);
            ++attempt;
            continue;
        }
        validate(response);
        return response;
    }
}

void ZozuduTransport::validate(const DataResponse& response) const {
    const int status = response.response.statusCode;
    if ((status >= 200 && status <= 299) || status == 304) return;
    const auto body = bodyText(response.body);
    const auto retryAfter = retryAfterSeconds(response.response.headers.value("Retry-After"));
    switch (status) {
        case 401:
            throw ZozuduAPIError::authRequired();
        case 404:
            throw ZozuduAPIError::notFound();
        case 429:
            throw ZozuduAPIError::rateLimited(retryAfter);
        default:
            break;
    }
    logHTTPFailure(status, response.response.url, body);
    if (status == 403) throw ZozuduAPIError::forbidden(body);
    if (status == 413) throw ZozuduAPIError::storageQuotaExceeded(body);
    if (status == 503) throw ZozuduAPIError::serviceUnavailable(retryAfter);
    throw ZozuduAPIError::httpError(status, body);
}

void ZozuduTransport::logHTTPFailure(int status, const std::string& url, const std::optional<std::string>& body) {
    std::string detail = body.value_or("");
    std::replace(detail.begin(), detail.end(), '\n', ' ');
    // Cut at 200 characters, never inside one.
    std::size_t bytes = 0;
    for (int characters = 0; bytes < detail.size() && characters < 200; ++characters) {
        ++bytes;
        while (bytes < detail.size() && (static_cast<unsigned char>(detail[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    detail.resize(bytes);
    DiagnosticsLog::appendFailure("zozudu", "HTTP " + std::to_string(status) + " " + urlPath(url), detail);
}

std::optional<std::int64_t> ZozuduTransport::integerHeader(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::string_view text = *value;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::string digits = (negative ? "-" : "") + std::string(text);
    std::int64_t result = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return result;
}

std::optional<double> ZozuduTransport::retryAfterSeconds(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    std::string_view text = *value;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.' ||
                          text.front() == '-')) {
        return std::nullopt;
    }
    double seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds)) return std::nullopt;
    return seconds;
}

}  // namespace quillar
