// Which transport failures and statuses the Zozudu retry policy sends again, and after what pause.
#include <gtest/gtest.h>

#include "Platform/net/NetworkError.h"
#include "Quillar/zozudu/transport/ZozuduRetryPolicy.h"

namespace quillar::test {
namespace {

using platform::NetworkError;

TEST(ZozuduRetryPolicy, TransportFailuresByMethodAndAttempt) {
    const ZozuduRetryPolicy policy;
    struct Case {
        int code;
        const char* method;
        int attempt;
        std::optional<double> pause;
    };
    const Case cases[] = {
        {NetworkError::timedOut, "GET", 1, 0.8},          {NetworkError::timedOut, "GET", 2, std::nullopt},
        {NetworkError::networkConnectionLost, "get", 2, 2.0}, {NetworkError::networkConnectionLost, "POST", 1, std::nullopt},
        {NetworkError::cannotConnectToHost, "POST", 1, 0.8}, {NetworkError::cannotFindHost, "PATCH", 2, 2.0},
        {NetworkError::cannotConnectToHost, "GET", 3, std::nullopt}, {NetworkError::cancelled, "GET", 1, std::nullopt},
        {NetworkError::networkConnectionLost, "", 1, 0.8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(policy.pause(c.code, c.method, c.attempt), c.pause) << c.code << " " << c.method << " " << c.attempt;
    }
    EXPECT_FALSE(ZozuduRetryPolicy{{}}.pause(NetworkError::cannotConnectToHost, "GET", 1));
}

TEST(ZozuduRetryPolicy, StatusesAndRateLimitWaits) {
    const ZozuduRetryPolicy policy;
    EXPECT_EQ(policy.statusPause(503, "POST", std::nullopt, 1), 0.8);
    EXPECT_EQ(policy.statusPause(503, "POST", std::nullopt, 2), 2.0);
    EXPECT_FALSE(policy.statusPause(503, "POST", std::nullopt, 3));
    EXPECT_EQ(policy.statusPause(503, "GET", 0.2, 1), 0.8);
    EXPECT_FALSE(policy.statusPause(503, "GET", 10, 1));
    EXPECT_FALSE(policy.statusPause(502, "POST", std::nullopt, 1));
    EXPECT_EQ(policy.statusPause(504, "head", std::nullopt, 1), 0.8);
    EXPECT_FALSE(policy.statusPause(404, "GET", std::nullopt, 1));
    EXPECT_EQ(ZozuduRetryPolicy::rateLimitWait(60, 1), 60);
    EXPECT_EQ(ZozuduRetryPolicy::rateLimitWait(0, 1), 0.5);
    EXPECT_EQ(ZozuduRetryPolicy::rateLimitWait(std::nullopt, 4), 16);
}

}  // namespace
}  // namespace quillar::test
