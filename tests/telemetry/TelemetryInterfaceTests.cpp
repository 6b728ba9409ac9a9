#include <gtest/gtest.h>

#include "Quillar/foundation/transfers/TransferTelemetry.h"
#include "Quillar/telemetry/CrashReporting.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

using namespace quillar;

namespace {

class RecordingAnalytics final : public AnalyticsService {
public:
    bool started = true;
    bool allowed = true;
    bool isStarted() const override { return started; }
    bool isSendingAllowed() const override { return allowed; }
    AnalyticsParameters sharedDimensions() const override { return {{"edition", "test"}, {"kind", "shared"}}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

class RecordingCrashReporter final : public CrashReporter {
public:
    bool isRunning() const override { return true; }
    void captureMessage(const std::string& message, const CrashReportScope& scope) override {
        messages.emplace_back(message, scope);
    }
    std::vector<std::pair<std::string, CrashReportScope>> messages;
};

}  // namespace

TEST(QuillarAnalytics, SendsOnlyWhenStartedAndAllowedWithTheSharedDimensionsAdded) {
    EXPECT_FALSE(QuillarAnalytics::isEnabled());  // nothing installed: the inactive service
    QuillarAnalytics::trackSettingChanged(QuillarAnalytics::appLanguageSetting, "de");

    auto analytics = std::make_shared<RecordingAnalytics>();
    AnalyticsService::install(analytics);
    QuillarAnalytics::trackTransferNotified("download", false, "posted");
    analytics->allowed = false;
    QuillarAnalytics::trackSettingChanged(QuillarAnalytics::appLanguageSetting, "de");
    analytics->allowed = true;
    analytics->started = false;
    QuillarAnalytics::trackSettingChanged(QuillarAnalytics::appLanguageSetting, "de");
    AnalyticsService::install(nullptr);

    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "Transfer.notified");
    EXPECT_EQ(analytics->events[0].second, (AnalyticsParameters{{"kind", "download"}, {"succeeded", "no"},
                                                                 {"result", "posted"}, {"edition", "test"}}));
}

TEST(CrashReporting, CapturesWarningsWithPrefixedTagsOnlyWhileRunning) {
    EXPECT_FALSE(CrashReporting::isRunning());
    CrashReporting::captureWarning("ignored", {});

    auto reporter = std::make_shared<RecordingCrashReporter>();
    CrashReporting::install(reporter);
    CrashReporting::captureWarning("transfer.failed-off-screen", {{"kind", "upload"}, {"code", "-1001"}});
    CrashReporting::install(nullptr);

    ASSERT_EQ(reporter->messages.size(), 1u);
    const auto& [message, scope] = reporter->messages[0];
    EXPECT_EQ(message, "transfer.failed-off-screen");
    EXPECT_EQ(scope.level, CrashReportScope::Level::warning);
    EXPECT_EQ(scope.tags, (std::map<std::string, std::string>{{"quillar.kind", "upload"}, {"quillar.code", "-1001"}}));
}

TEST(TransferTelemetry, ReachesTheAnalyticsAndCrashReportClientsByDefault) {
    auto analytics = std::make_shared<RecordingAnalytics>();
    auto reporter = std::make_shared<RecordingCrashReporter>();
    AnalyticsService::install(analytics);
    CrashReporting::install(reporter);
    TransferTelemetry::current()->transferFinished({{"kind", "download"}, {"outcome", "ok"}});
    TransferTelemetry::current()->captureWarning("transfer.failed-off-screen", {{"state", "background"}});
    AnalyticsService::install(nullptr);
    CrashReporting::install(nullptr);

    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].first, "Transfer.finished");
    EXPECT_EQ(analytics->events[0].second.at("kind"), "download");  // the caller's value, not the shared one
    EXPECT_EQ(analytics->events[0].second.at("edition"), "test");
    ASSERT_EQ(reporter->messages.size(), 1u);
    EXPECT_EQ(reporter->messages[0].second.tags.at("quillar.state"), "background");
}
