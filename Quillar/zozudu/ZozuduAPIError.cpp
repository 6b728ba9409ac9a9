#include "Quillar/zozudu/ZozuduAPIError.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

// The description of a wrapped error; empty when it has none.
std::string describe(const std::exception_ptr& underlying) {
    if (!underlying) return {};
    try {
        std::rethrow_exception(underlying);
    } catch (const Error& error) {
        return error.localizedDescription();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

// Whole seconds, the fraction dropped; none for a value that cannot be written as a 64-bit integer.
std::optional<std::int64_t> wholeSeconds(const std::optional<double>& seconds) {
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    const double truncated = std::trunc(*seconds);
    if (truncated < -9.2e18 || truncated > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(truncated);
}

std::string retryText(const char* withSecondsKey, const char* withoutKey, const std::optional<double>& retryAfter) {
    if (auto seconds = wholeSeconds(retryAfter)) return L10nCatalog::formattedText(withSecondsKey, {*seconds});
    return L10nCatalog::localizedText(withoutKey);
}

}  // namespace

ZozuduAPIError ZozuduAPIError::httpError(int statusCode, std::optional<std::string> body) {
    auto description =
        L10nCatalog::formattedText("zozudu.error.http_status", {std::int64_t(statusCode), body.value_or("")});
    ZozuduAPIError error(Code::httpError, std::move(description));
    error.statusCode_ = statusCode;
    error.body_ = std::move(body);
    return error;
}

ZozuduAPIError ZozuduAPIError::decodingError(std::exception_ptr underlying) {
    ZozuduAPIError error(Code::decodingError, L10nCatalog::formattedText("zozudu.error.decoding", {describe(underlying)}));
    error.underlying_ = std::move(underlying);
    return error;
}

ZozuduAPIError ZozuduAPIError::forbidden(std::optional<std::string> body) {
    ZozuduAPIError error(Code::forbidden, L10nCatalog::localizedText("zozudu.error.forbidden"));
    error.statusCode_ = 403;
    error.body_ = std::move(body);
    return error;
}

ZozuduAPIError ZozuduAPIError::storageQuotaExceeded(std::optional<std::string> body) {
    ZozuduAPIError error(Code::storageQuotaExceeded, L10nCatalog::localizedText("zozudu.error.storage_quota"));
    error.statusCode_ = 413;
    error.body_ = std::move(body);
    return error;
}

ZozuduAPIError ZozuduAPIError::rateLimited(std::optional<double> retryAfter) {
    ZozuduAPIError error(Code::rateLimited,
                         retryText("zozudu.error.rate_limited_after", "zozudu.error.rate_limited", retryAfter));
    error.statusCode_ = 429;
    error.retryAfter_ = retryAfter;
    return error;
}

ZozuduAPIError ZozuduAPIError::serviceUnavailable(std::optional<double> retryAfter) {
    ZozuduAPIError error(Code::serviceUnavailable,
                         retryText("zozudu.error.unavailable_after", "zozudu.error.unavailable", retryAfter));
    error.statusCode_ = 503;
    error.retryAfter_ = retryAfter;
    return error;
}

ZozuduAPIError ZozuduAPIError::networkError(std::exception_ptr underlying) {
    ZozuduAPIError error(Code::networkError, L10nCatalog::formattedText("zozudu.error.network", {describe(underlying)}));
    error.underlying_ = std::move(underlying);
    return error;
}

ZozuduAPIError ZozuduAPIError::notImplemented(const std::string& what) {
    return ZozuduAPIError(Code::notImplemented, L10nCatalog::formattedText("zozudu.error.not_implemented", {what}));
}

ZozuduAPIError ZozuduAPIError::authRequired() {
    ZozuduAPIError error(Code::authRequired, L10nCatalog::localizedText("zozudu.error.auth_required"));
    error.statusCode_ = 401;
    return error;
}

ZozuduAPIError ZozuduAPIError::notFound() {
    ZozuduAPIError error(Code::notFound, L10nCatalog::localizedText("zozudu.error.not_found"));
    error.statusCode_ = 404;
    return error;
}

ZozuduAPIError ZozuduAPIError::notModified() {
    ZozuduAPIError error(Code::notModified, L10nCatalog::localizedText("zozudu.error.not_modified"));
    error.statusCode_ = 304;
    return error;
}

ZozuduAPIError ZozuduAPIError::keychainLocked() {
    return ZozuduAPIError(Code::keychainLocked, L10nCatalog::localizedText("zozudu.error.keychain_locked"));
}

}  // namespace quillar
