#pragma once
// When a failed Zozudu request is sent again and how long the transport waits first. Attempt n (from 1) uses the
// n-th pause; the number of pauses is the number of retries for transport failures and 5xx answers. Rate-limit
// retries (429) are counted apart and use their own waits.
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct ZozuduRetryPolicy {
    std::vector<double> pauses{0.8, 2.0};

    static constexpr int maximumRateLimitRetries = 4;

    // The pause before retrying a transport failure with that URL-error code, or none: connection failures for any
    // method; for GET and HEAD a lost connection too, and a time-out on the first attempt only.
    std::optional<double> pause(int errorCode, const std::string& method, int attempt) const;
    // The pause before retrying a complete answer with that status, or none: 500, 502, 504 for GET and HEAD; 503
    // for every method unless Retry-After exceeds 5 seconds (then the larger of the pause and Retry-After).
    std::optional<double> statusPause(int status, const std::string& method, std::optional<double> retryAfter,
                                      int attempt) const;
    // The wait before rate-limit retry `retry` (1 to 4): Retry-After when readable, else 2^retry capped at 16;
    // never below 0.5 seconds.
    static double rateLimitWait(std::optional<double> retryAfter, int retry);
    static bool isConnectionFailure(int errorCode);

    bool operator==(const ZozuduRetryPolicy&) const = default;
};

}  // namespace quillar
