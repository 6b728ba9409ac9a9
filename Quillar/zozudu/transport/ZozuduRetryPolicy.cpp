#include "Quillar/zozudu/transport/ZozuduRetryPolicy.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/net/NetworkError.h"

namespace quillar {

namespace {

std::string upperMethod(const std::string& method) {
    if (method.empty()) return "GET";
    std::string upper = method;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

bool isReadMethod(const std::string& method) {
    const std::string upper = upperMethod(method);
    return upper == "GET" || upper == "HEAD";
}

constexpr int dnsLookupFailed = -1006;

}  // namespace

bool ZozuduRetryPolicy::isConnectionFailure(int code) {
    using platform::NetworkError;
    return code == NetworkError::cannotFindHost || code == NetworkError::cannotConnectToHost ||
           code == dnsLookupFailed || code == NetworkError::secureConnectionFailed;
}

std::optional<double> ZozuduRetryPolicy::pause(int code, const std::string& method, int attempt) const {
    if (attempt < 1 || static_cast<std::size_t>(attempt - 1) >= pauses.size()) return std::nullopt;
    const double p = pauses[static_cast<std::size_t>(attempt - 1)];
    if (isConnectionFailure(code)) return p;
    if (!isReadMethod(method)) return std::nullopt;
    if (code == platform::NetworkError::networkConnectionLost) return p;
    if (code == platform::NetworkError::timedOut) return attempt == 1 ? std::optional<double>(p) : std::nullopt;
    return std::nullopt;
}

std::optional<double> ZozuduRetryPolicy::statusPause(int status, const std::string& method,
                                                     std::optional<double> retryAfter, int attempt) const {
    if (attempt < 1 || static_cast<std::size_t>(attempt - 1) >= pauses.size()) return std::nullopt;
    const double p = pauses[static_cast<std::size_t>(attempt - 1)];
    if (status == 500 || status == 502 || status == 504) {
        return isReadMethod(method) ? std::optional<double>(p) : std::nullopt;
    }
    if (status == 503) {
        if (!retryAfter) return p;
        if (*retryAfter > 5) return std::nullopt;
        return std::max(p, *retryAfter);
    }
    return std::nullopt;
}

double ZozuduRetryPolicy::rateLimitWait(std::optional<double> retryAfter, int retry) {
    double wait = retryAfter ? *retryAfter : std::min(16.0, std::pow(2.0, retry));
    return std::max(0.5, wait);
}

}  // namespace quillar
