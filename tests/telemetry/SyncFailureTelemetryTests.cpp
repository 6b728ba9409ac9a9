// How a failed sync's error becomes the reason and status of "Sync.failed", and the sync signals' parameters.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar::test {
namespace {

using Reason = QuillarAnalytics::FailureReason;
using Status = QuillarAnalytics::SyncFailureStatus;

template <typename E>
std::exception_ptr wrap(E error) {
    return std::make_exception_ptr(std::move(error));
}

std::exception_ptr urlError(int code) { return wrap(platform::NetworkError(code, "url")); }

struct TokenExpiredError : std::runtime_error {
    TokenExpiredError() : std::runtime_error("expired") {}
};

class RecordingAnalytics final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

TEST(SyncFailureTelemetry, ReasonAndStatusOfEachKindOfError) {
    const struct {
        const char* what;
        std::exception_ptr error;
        Reason reason;
        std::optional<Status> status;
    } cases[] = {
        {"task cancelled", wrap(CancellationError()), Reason::cancelled, std::nullopt},
        {"http 401", wrap(ZozuduAPIError::httpError(401, std::nullopt)), Reason::auth, Status::refused},
        {"http 409", wrap(ZozuduAPIError::httpError(409, std::nullopt)), Reason::unknown, Status::conflict},
        {"http 412", wrap(ZozuduAPIError::httpError(412, std::nullopt)), Reason::unknown, Status::conflict},
        {"http 429", wrap(ZozuduAPIError::httpError(429, std::nullopt)), Reason::unknown, Status::rateLimited},
        {"http 503", wrap(ZozuduAPIError::httpError(503, std::nullopt)), Reason::unknown, Status::unavailable},
        {"http 500", wrap(ZozuduAPIError::httpError(500, std::nullopt)), Reason::unknown, Status::server},
        {"http 400", wrap(ZozuduAPIError::httpError(400, std::nullopt)), Reason::unknown, Status::refused},
        {"http 302", wrap(ZozuduAPIError::httpError(302, std::nullopt)), Reason::unknown, std::nullopt},
        {"decoding", wrap(ZozuduAPIError::decodingError(nullptr)), Reason::unknown, Status::decode},
        {"forbidden", wrap(ZozuduAPIError::forbidden(std::nullopt)), Reason::rejected, Status::refused},
        {"quota", wrap(ZozuduAPIError::storageQuotaExceeded(std::nullopt)), Reason::rejected, Status::refused},
        {"rate limited", wrap(ZozuduAPIError::rateLimited(1.0)), Reason::unknown, Status::rateLimited},
        {"unavailable", wrap(ZozuduAPIError::serviceUnavailable(std::nullopt)), Reason::unknown,
         Status::unavailable},
        {"network offline", wrap(ZozuduAPIError::networkError(urlError(-1009))), Reason::network, Status::offline},
        {"network timeout", wrap(ZozuduAPIError::networkError(urlError(-1001))), Reason::network, Status::timeout},
        {"network cancelled", wrap(ZozuduAPIError::networkError(urlError(-999))), Reason::cancelled, std::nullopt},
        {"network task cancelled", wrap(ZozuduAPIError::networkError(wrap(CancellationError()))), Reason::cancelled,
         Status::connection},
        {"network foreign", wrap(ZozuduAPIError::networkError(wrap(std::runtime_error("x")))), Reason::network,
         Status::connection},
        {"not implemented", wrap(ZozuduAPIError::notImplemented("x")), Reason::unknown, std::nullopt},
        {"auth required", wrap(ZozuduAPIError::authRequired()), Reason::auth, Status::refused},
        {"not found", wrap(ZozuduAPIError::notFound()), Reason::unknown, Status::refused},
        {"not modified", wrap(ZozuduAPIError::notModified()), Reason::unknown, std::nullopt},
        {"keychain locked", wrap(ZozuduAPIError::keychainLocked()), Reason::network, Status::locked},
        {"bare -1013", urlError(-1013), Reason::auth, Status::connection},
        {"bare -1012", urlError(-1012), Reason::auth, Status::connection},
        {"bare -999", urlError(-999), Reason::cancelled, std::nullopt},
        {"bare -1020", urlError(-1020), Reason::network, Status::offline},
        {"foreign named token", wrap(TokenExpiredError()), Reason::auth, std::nullopt},
        {"foreign", wrap(std::logic_error("x")), Reason::unknown, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuillarAnalytics::syncFailureReason(c.error), c.reason) << c.what;
        EXPECT_EQ(QuillarAnalytics::syncFailureStatus(c.error), c.status) << c.what;
    }
}

TEST(SyncFailureTelemetry, CountBucketsAndSignals) {
    const struct {
        std::int64_t count;
        const char* bucket;
        const char* small;
    } buckets[] = {{-3, "0", "0"},     {0, "0", "0"},          {5, "1-5", "1-5"},       {6, "6-20", "6-10"},
                   {20, "6-20", "11-20"}, {21, "21-100", "21+"}, {100, "21-100", "21+"}, {101, "100+", "21+"}};
    for (const auto& b : buckets) {
        EXPECT_EQ(QuillarAnalytics::countBucket(b.count), b.bucket) << b.count;
        EXPECT_EQ(QuillarAnalytics::smallCountBucket(b.count), b.small) << b.count;
    }

    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::install(analytics);
    QuillarAnalytics::trackSyncSucceeded(QuillarAnalytics::SyncScope::library, std::nullopt, 150, 0, 0, 0);
    QuillarAnalytics::trackSyncFailed(Reason::notConfigured, QuillarAnalytics::SyncScope::ink,
                                      QuillarAnalytics::SyncTrigger::manual, std::nullopt);
    QuillarAnalytics::trackSyncFailed(Reason::network, QuillarAnalytics::SyncScope::annotations, std::nullopt,
                                      Status::rateLimited);
    AnalyticsService::install(nullptr);

    ASSERT_EQ(analytics->events.size(), 3u);
    EXPECT_EQ(analytics->events[0].first, "Sync.succeeded");
    EXPECT_EQ(analytics->events[0].second, (AnalyticsParameters{{"scope", "library"},
                                                                 {"pulled", "100+"},
                                                                 {"pushed", "0"},
                                                                 {"conflicts", "0"},
                                                                 {"pending", "0"}}));
    EXPECT_EQ(analytics->events[1].second,
              (AnalyticsParameters{{"reason", "not_configured"}, {"scope", "ink"}, {"trigger", "manual"}}));
    EXPECT_EQ(analytics->events[2].second,
              (AnalyticsParameters{{"reason", "network"}, {"scope", "annotations"}, {"status", "rate_limited"}}));
}

}  // namespace
}  // namespace quillar::test
