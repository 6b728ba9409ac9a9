// The signals of adding a PDF and the breadcrumbs of its stages.
#include <gtest/gtest.h>

#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

TEST(PDFAddTelemetry, BucketEdges) {
    const std::pair<double, const char*> seconds[] = {
        {0, "<30s"}, {29.99, "<30s"}, {30, "30s-3m"}, {179.9, "30s-3m"}, {180, "3m-15m"},
        {900, "15m-1h"}, {3599.9, "15m-1h"}, {3600, "1h+"},
    };
    for (const auto& [value, bucket] : seconds) EXPECT_EQ(QuillarAnalytics::pdfAddSecondsBucket(value), bucket) << value;
    const std::pair<std::int64_t, const char*> sizes[] = {
        {999999, "<1MB"},      {1000000, "1-10MB"},    {9999999, "1-10MB"},
        {10000000, "10-50MB"}, {49999999, "10-50MB"}, {50000000, "50MB+"},
    };
    for (const auto& [value, bucket] : sizes) EXPECT_EQ(QuillarAnalytics::pdfAddSizeBucket(value), bucket) << value;
}

TEST(PDFAddTelemetry, SignalsCarryTheirParameters) {
    InstalledRecordingTelemetry telemetry;
    QuillarAnalytics::trackPDFAddSucceeded("preprint", "none", "<30s", "<1MB", "unknown",
                                           QuillarAnalytics::PDFAddVia::watchFolder);
    QuillarAnalytics::trackPDFAddFailed("before_create", QuillarAnalytics::FailureReason::notConfigured, "document",
                                        "unknown", QuillarAnalytics::PDFAddVia::addButton);
    QuillarAnalytics::pdfAddOrphanCleanup("launch", "deleted");
    const std::vector<std::pair<std::string, AnalyticsParameters>> expected = {
        {"PDFAdd.succeeded",
         {{"item_type", "preprint"}, {"source", "none"}, {"seconds", "<30s"}, {"size", "<1MB"}, {"state", "unknown"},
          {"via", "watch_folder"}}},
        {"PDFAdd.failed",
         {{"stage", "before_create"}, {"reason", "not_configured"}, {"item_type", "document"}, {"state", "unknown"},
          {"via", "add_button"}}},
        {"PDFAdd.orphanCleanup", {{"trigger", "launch"}, {"outcome", "deleted"}}},
    };
    EXPECT_EQ(telemetry.analytics->events(), expected);
}

TEST(CrashReporting, BreadcrumbsOnlyWhileRunningAndNothingKeptForLater) {
    InstalledRecordingTelemetry telemetry;
    telemetry.crash->running = false;
    CrashReporting::addBreadcrumb("pdf-add", "create_item");
    telemetry.crash->running = true;
    CrashReporting::addBreadcrumb("pdf-add", "webdav_zip", {{"library", "personal"}});
    const std::vector<RecordingCrashReporter::Breadcrumb> expected = {
        {"pdf-add", "webdav_zip", {{"library", "personal"}}}};
    EXPECT_EQ(telemetry.crash->breadcrumbs(), expected);
}

}  // namespace
}  // namespace quillar::test
