#pragma once
// The one error type of all talk with the Zozudu web API. Each case carries the English text the user sees when the
// error reaches a status line or an alert.
#include <exception>
#include <optional>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class ZozuduAPIError : public Error {
public:
    enum class Code {
        httpError,
        decodingError,
        forbidden,
        storageQuotaExceeded,
        rateLimited,
        serviceUnavailable,
        networkError,
        notImplemented,
        authRequired,
        notFound,
        notModified,
        keychainLocked,
    };

    // An HTTP exchange that did not give what was expected; status -1 when there was no usable response.
    static ZozuduAPIError httpError(int statusCode, std::optional<std::string> body);
    // An answer that does not decode; `underlying` is kept for callers that look inside.
    static ZozuduAPIError decodingError(std::exception_ptr underlying);
    static ZozuduAPIError forbidden(std::optional<std::string> body);
    static ZozuduAPIError storageQuotaExceeded(std::optional<std::string> body);
    static ZozuduAPIError rateLimited(std::optional<double> retryAfter);
    static ZozuduAPIError serviceUnavailable(std::optional<double> retryAfter);
    // The request failed below HTTP, or the answer was not usable as an HTTP answer.
    static ZozuduAPIError networkError(std::exception_ptr underlying);
    static ZozuduAPIError notImplemented(const std::string& what);
    static ZozuduAPIError authRequired();
    static ZozuduAPIError notFound();
    static ZozuduAPIError notModified();
    static ZozuduAPIError keychainLocked();

    Code code() const { return code_; }
    int statusCode() const { return statusCode_; }
    const std::optional<std::string>& body() const { return body_; }
    const std::optional<double>& retryAfter() const { return retryAfter_; }
    const std::exception_ptr& underlying() const { return underlying_; }

private:
    explicit ZozuduAPIError(Code code, std::string description) : Error(std::move(description)), code_(code) {}

    Code code_;
    int statusCode_ = 0;
    std::optional<std::string> body_;
    std::optional<double> retryAfter_;
    std::exception_ptr underlying_;
};

}  // namespace quillar
