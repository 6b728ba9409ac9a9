#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickWindow>

#include <atomic>

#include "Quillar/app/LaunchTiming.h"
#include "Quillar/app/models/QuillarAppDelegate.h"
#include "Quillar/app/MemoryWarnings.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar {
namespace {

using std::chrono::seconds;

const std::string systemStat = "cpu  1 2 3\nbtime 1700000000\nprocesses 12\n";

std::string statLine(const std::string& command, const std::string& startTicks) {
    // pid (comm) state, then fields 4 to 21, then 22 = start time, then a few more.
    std::string line = "4242 (" + command + ") S";
    for (int field = 4; field <= 21; ++field) line += " " + std::to_string(field);
    return line + " " + startTicks + " 123 456\n";
}

TEST(LaunchTiming, ReadsTheStartFromProcWhateverTheCommandHolds) {
    const auto expected = TimePoint(seconds(1700000012)) + std::chrono::milliseconds(340);
    EXPECT_EQ(LaunchTiming::processStartTime(statLine("quillar", "1234"), systemStat, 100), expected);
    EXPECT_EQ(LaunchTiming::processStartTime(statLine("a) (b", "1234"), systemStat, 100), expected);

    EXPECT_EQ(LaunchTiming::processStartTime("4242 (x S 1 2", systemStat, 100), std::nullopt) << "no closing )";
    EXPECT_EQ(LaunchTiming::processStartTime(statLine("x", "12a"), systemStat, 100), std::nullopt);
    EXPECT_EQ(LaunchTiming::processStartTime(statLine("x", "1234"), "cpu 1 2\n", 100), std::nullopt) << "no btime";
    EXPECT_EQ(LaunchTiming::processStartTime(statLine("x", "0"), "btime 0\n", 100), std::nullopt) << "under 1 s";
    EXPECT_TRUE(LaunchTiming::processStartTime().has_value()) << "this process's own record";
}

class LaunchDurationTests : public ::testing::Test {
protected:
    LaunchDurationTests() {
        LaunchTiming::resetForTesting();
        QuillarAnalytics::resetColdStartForTesting();
        LaunchTiming::setProcessStartReaderForTesting([]() -> std::optional<TimePoint> { return start; });
    }
    ~LaunchDurationTests() override {
        LaunchTiming::resetForTesting();
        QuillarAnalytics::resetColdStartForTesting();
    }
    static inline const TimePoint start{seconds(1700000000)};
    test::InstalledRecordingTelemetry telemetry_;
};

TEST_F(LaunchDurationTests, SixtySecondsIsReportedOnceAndSixtyOneIsNot) {
    LaunchTiming::reportLaunchDuration(start + seconds(61));
    EXPECT_TRUE(telemetry_.analytics->events().empty());
    LaunchTiming::reportLaunchDuration(start);  // no time passed (or the clock went back)
    EXPECT_TRUE(telemetry_.analytics->events().empty());

    LaunchTiming::reportLaunchDuration(start + seconds(60));
    LaunchTiming::reportLaunchDuration(start + seconds(1));
    ASSERT_EQ(telemetry_.analytics->events().size(), 1u);
    EXPECT_EQ(telemetry_.analytics->events()[0].first, "Perf.coldStart");
    EXPECT_EQ(telemetry_.analytics->events()[0].second, (AnalyticsParameters{{"duration", "10s+"}}));
}

TEST_F(LaunchDurationTests, WithoutAProcessRecordTheLaunchDateCountsAndTheFirstOneStays) {
    LaunchTiming::setProcessStartReaderForTesting([]() -> std::optional<TimePoint> { return std::nullopt; });
    EXPECT_EQ(LaunchTiming::launchStartDate(), std::nullopt);
    LaunchTiming::reportLaunchDuration(start + seconds(1));
    EXPECT_TRUE(telemetry_.analytics->events().empty());

    LaunchTiming::recordLaunchDate(start + seconds(10));
    LaunchTiming::recordLaunchDate(start + seconds(20));
    EXPECT_EQ(LaunchTiming::launchStartDate(), start + seconds(10));
    LaunchTiming::reportLaunchDuration(start + seconds(10) + std::chrono::milliseconds(700));
    ASSERT_EQ(telemetry_.analytics->events().size(), 1u);
    EXPECT_EQ(telemetry_.analytics->events()[0].second.at("duration"), "0.5-1s");
}

// Counts how often the time is asked for, so a handler that runs twice shows.
class CountingClock final : public Clock {
public:
    TimePoint now() const override {
        ++reads;
        return TimePoint(seconds(1700000005));
    }
    mutable std::atomic<int> reads{0};
};

TEST_F(LaunchDurationTests, TwoFramesSwappedBeforeTheQueueRunsRecordTheLaunchOnce) {
    LaunchTiming::setProcessStartReaderForTesting([]() -> std::optional<TimePoint> { return std::nullopt; });
    auto clock = std::make_shared<CountingClock>();
    Clock::setShared(clock);
    {
        QQuickWindow window;
        QuillarAppDelegate delegate(window);
        // The render thread may swap the second frame before the main thread has run the first frame's call.
        emit window.frameSwapped();
        emit window.frameSwapped();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    Clock::setShared(nullptr);
    EXPECT_EQ(clock->reads.load(), 1);
    EXPECT_EQ(LaunchTiming::launchStartDate(), TimePoint(seconds(1700000005)));
}

class MemoryWarningTests : public ::testing::Test {
protected:
    MemoryWarningTests() : queue_(std::make_shared<ManualMainQueue>()) {
        MainQueue::setShared(queue_);
        MemoryWarnings::resetForTesting();
    }
    ~MemoryWarningTests() override {
        MemoryWarnings::resetForTesting();
        MainQueue::setShared(nullptr);
    }
    std::shared_ptr<ManualMainQueue> queue_;
};

TEST_F(MemoryWarningTests, WarningsWhileTheHandlerRunsAreDroppedNotQueued) {
    int runs = 0;
    std::function<void()> finish;
    MemoryWarnings::setHandler([&](std::function<void()> done) {
        ++runs;
        finish = std::move(done);
    });
    MemoryWarnings::handleWarning();
    MemoryWarnings::handleWarning();
    queue_->runPending();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(MemoryWarnings::isHandlerRunning());

    finish();
    queue_->runPending();
    EXPECT_FALSE(MemoryWarnings::isHandlerRunning());
    MemoryWarnings::handleWarning();
    queue_->runPending();
    EXPECT_EQ(runs, 2);
}

TEST_F(MemoryWarningTests, AWarningWithNoReaderOpenDoesNothing) {
    MemoryWarnings::handleWarning();
    queue_->runPending();
    EXPECT_FALSE(MemoryWarnings::isHandlerRunning());
}

}  // namespace
}  // namespace quillar
