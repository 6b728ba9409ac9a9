#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "tests/app/RecordingTelemetry.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using Kind = QuillarIntegrityHold::Kind;
using std::chrono::seconds;

QuillarIntegrityHold hold(Kind kind, const std::string& fileId, const std::string& reason, int at,
                          std::optional<std::string> quarantined = std::nullopt) {
    return {kind, fileId, "Title of " + fileId, reason, std::move(quarantined), TimePoint(seconds(at))};
}

class DataProtectionCenterTests : public ::testing::Test {
protected:
    DataProtectionCenterTests() : queue_(std::make_shared<ManualMainQueue>()) {
        MainQueue::setShared(queue_);
        DiagnosticsLog::resetForTesting();
    }
    ~DataProtectionCenterTests() override {
        DiagnosticsLog::resetForTesting();
        MainQueue::setShared(nullptr);
    }
    static std::vector<std::string> integrityLines() {
        std::vector<std::string> lines;
        for (const auto& line : DiagnosticsLog::recentLines()) {
            if (line.find("integrity") != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    test::IsolatedAppFolders folders_;
    test::RecordingTelemetry telemetry_;
    std::shared_ptr<ManualMainQueue> queue_;
    QuillarDataProtectionCenter center_;
};

TEST_F(DataProtectionCenterTests, ARepeatedRaiseRefreshesTheReasonAndKeepsTheRest) {
    center_.raise(hold(Kind::writeRefused, "A", "drop(40)", 100, "/q/A.json"));
    center_.raise(hold(Kind::writeRefused, "A", "empty(0)", 200));
    const auto holds = center_.holds();
    ASSERT_EQ(holds.size(), 1u);
    EXPECT_EQ(holds[0].reasonCode, "empty(0)");
    EXPECT_EQ(holds[0].quarantinedPath, "/q/A.json");
    EXPECT_EQ(holds[0].at, TimePoint(seconds(100)));
    EXPECT_EQ(holds[0].displayTitle, "Title of A");

    const auto lines = integrityLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("hold writeRefused on A: drop(40) · quarantined /q/A.json"), std::string::npos);
    ASSERT_EQ(telemetry_.crashes->breadcrumbs.size(), 1u);
    const auto& crumb = telemetry_.crashes->breadcrumbs[0];
    EXPECT_EQ(crumb.category, "data_protection");
    EXPECT_EQ(crumb.message, "integrity hold writeRefused");
    EXPECT_EQ(crumb.data, (std::map<std::string, std::string>{{"reason", "drop(40)"}, {"fileId", "A"}}));
    EXPECT_EQ(crumb.level, CrashReportScope::Level::info);
}

TEST_F(DataProtectionCenterTests, OnlyLoadAndWriteHoldsStopWritesAndClearRemovesEveryKindWithOneLine) {
    for (Kind kind : {Kind::remoteDistrusted, Kind::remoteClockSkew, Kind::cloudBreaker}) {
        center_.raise(hold(kind, "B", "r", 1));
    }
    EXPECT_FALSE(center_.isHeld("B"));
    EXPECT_TRUE(center_.hasHold("B"));
    center_.raise(hold(Kind::loadFailed, "B", "corrupt", 2));
    EXPECT_TRUE(center_.isHeld("B"));
    EXPECT_EQ(center_.holds().size(), 4u);

    center_.clear("B");
    center_.clear("B");
    center_.clear("never-held");
    EXPECT_FALSE(center_.hasHold("B"));
    const auto lines = integrityLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const auto& l) { return l.find("hold cleared on B") != std::string::npos; }),
              1);
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].find("hold remoteDistrusted on B: r"), std::string::npos);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 4), "B: r") << "no quarantine suffix";
}

TEST_F(DataProtectionCenterTests, TheBannerShowsTheEarliestHoldAndReopensOnlyForANewPair) {
    EXPECT_EQ(center_.bannerHold(), std::nullopt);
    EXPECT_FALSE(center_.isHeld("X"));
    center_.raise(hold(Kind::cloudBreaker, "C", "mass(12)", 50));
    center_.raise(hold(Kind::loadFailed, "D", "corrupt", 50));
    center_.raise(hold(Kind::loadFailed, "E", "corrupt", 60));
    EXPECT_EQ(center_.bannerHold()->fileId, "C") << "equal times: the one raised first";
    center_.raise(hold(Kind::remoteClockSkew, "F", "future", 10));
    EXPECT_EQ(center_.bannerHold()->fileId, "F");

    center_.setBannerDismissed(true);
    center_.raise(hold(Kind::cloudBreaker, "C", "mass(13)", 70));
    EXPECT_TRUE(center_.isBannerDismissed()) << "a repeat keeps it closed";
    center_.clear("C");
    EXPECT_TRUE(center_.isBannerDismissed()) << "clearing keeps it closed";
    center_.raise(hold(Kind::writeRefused, "D", "drop", 80));
    EXPECT_FALSE(center_.isBannerDismissed()) << "a new pair opens it";
}

TEST_F(DataProtectionCenterTests, ObserversAreToldOnTheMainQueue) {
    int told = 0;
    center_.addObserver([&] { ++told; });
    center_.raise(hold(Kind::loadFailed, "G", "x", 1));
    EXPECT_EQ(told, 0);
    queue_->runPending();
    EXPECT_EQ(told, 1);
}

TEST_F(DataProtectionCenterTests, WritersOnManyThreadsReadIsHeldWhileHoldsChange) {
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            while (!stop) {
                (void)center_.isHeld("file-" + std::to_string(t % 2));
                (void)center_.bannerHold();
                ++reads;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        const std::string file = "file-" + std::to_string(i % 2);
        center_.raise(hold(i % 3 == 0 ? Kind::writeRefused : Kind::remoteDistrusted, file, "r" + std::to_string(i), i));
        if (i % 5 == 0) center_.clear(file);
        if (reads.load() > 0 && i > 1000) break;
    }
    stop = true;
    for (auto& reader : readers) reader.join();
    center_.clear("file-0");
    center_.clear("file-1");
    EXPECT_TRUE(center_.holds().empty());
    EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace quillar
