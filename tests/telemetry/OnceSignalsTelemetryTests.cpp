// Once-per-run failure signals and the WebDAV hint's answer.
#include <gtest/gtest.h>

#include "Quillar/telemetry/QuillarAnalytics.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

using Reason = QuillarAnalytics::OpenFailureReason;
using Via = QuillarAnalytics::ReaderVia;

// The once-set lives for the whole process, so each test claims ids of its own.
TEST(OnceSignals, AnOpenFailureIsReportedOncePerPaperWhateverTheReason) {
    InstalledRecordingTelemetry telemetry;
    QuillarAnalytics::reportOpenFailureOnce("once-A", Reason::unreadable, Via::library);
    QuillarAnalytics::reportOpenFailureOnce("once-A", Reason::network, Via::shelf);
    QuillarAnalytics::reportOpenFailureOnce("once-B", Reason::notFound, std::nullopt);
    const std::vector<std::pair<std::string, AnalyticsParameters>> expected = {
        {"Paper.openFailed", {{"reason", "unreadable"}, {"via", "library"}}},
        {"Paper.openFailed", {{"reason", "not_found"}}},
    };
    EXPECT_EQ(telemetry.analytics->events(), expected);
}

TEST(OnceSignals, DownloadAndOpenKeysShareOneSetWithoutClashing) {
    EXPECT_TRUE(QuillarAnalytics::claimOnce("Download.failed.once-C"));
    EXPECT_FALSE(QuillarAnalytics::claimOnce("Download.failed.once-C"));
    InstalledRecordingTelemetry telemetry;
    QuillarAnalytics::reportOpenFailureOnce("once-C", Reason::auth, std::nullopt);
    EXPECT_EQ(telemetry.analytics->events().size(), 1u);
    EXPECT_FALSE(QuillarAnalytics::claimOnce("Paper.openFailed.once-C"));
}

TEST(OnceSignals, AClaimMadeWhileSendingIsOffIsNotRetried) {
    QuillarAnalytics::reportOpenFailureOnce("once-D", Reason::unknown, std::nullopt);  // no service installed
    InstalledRecordingTelemetry telemetry;
    QuillarAnalytics::reportOpenFailureOnce("once-D", Reason::unknown, std::nullopt);
    EXPECT_TRUE(telemetry.analytics->events().empty());
}

TEST(OnceSignals, WebDAVHintNamesTheBannerOnlyWhenShownAsOne) {
    InstalledRecordingTelemetry telemetry;
    QuillarAnalytics::trackWebDAVHinted(false, false);
    QuillarAnalytics::trackWebDAVHinted(true, true);
    const std::vector<std::pair<std::string, AnalyticsParameters>> expected = {
        {"WebDAV.hinted", {{"tapped", "0"}}},
        {"WebDAV.hinted", {{"tapped", "1"}, {"from", "banner"}}},
    };
    EXPECT_EQ(telemetry.analytics->events(), expected);
}

}  // namespace
}  // namespace quillar::test
