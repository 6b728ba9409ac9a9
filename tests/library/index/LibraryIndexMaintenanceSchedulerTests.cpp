#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "Quillar/library/index/LibraryIndexMaintenanceScheduler.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;

// A run that records its starts and, when told to, holds until it is cut off.
struct RecordingRun {
    std::atomic<int> starts = 0;
    std::atomic<bool> sawStop = false;
    bool holdUntilStopped = false;
    std::promise<void> ended;

    LibraryIndexMaintenanceScheduler::Run function() {
        return [this](std::stop_token stop) {
            ++starts;
            if (holdUntilStopped) {
                std::mutex lock;
                std::condition_variable_any stopped;
                std::unique_lock guard(lock);
                stopped.wait(guard, stop, [] { return false; });
                sawStop = stop.stop_requested();
                ended.set_value();
            }
        };
    }
    // Bounded so that a run that is never cut off fails the test instead of hanging it.
    bool endedByItself() { return ended.get_future().wait_for(30s) == std::future_status::ready; }
};

struct SchedulerFixture {
    ManualClock clock;
    std::atomic<bool> externalPower = true;
    RecordingRun run;
    LibraryIndexMaintenanceScheduler scheduler{clock, [this] { return externalPower.load(); }, run.function()};
};

TEST(LibraryIndexMaintenanceSchedulerTests, RunsOnce900SecondsAfterLeavingTheForeground) {
    SchedulerFixture f;
    f.scheduler.tick();
    f.scheduler.applicationStateChanged(ApplicationState::background);
    ASSERT_EQ(f.scheduler.armedFor(), f.clock.now() + 900s);
    f.clock.advance(899s);
    f.scheduler.tick();
    f.scheduler.applicationStateChanged(ApplicationState::inactive);  // still away: the first arming holds
    f.clock.advance(1s);
    f.scheduler.quit();
    EXPECT_EQ(f.run.starts, 0) << "nothing runs before its time";

    SchedulerFixture g;
    g.scheduler.applicationStateChanged(ApplicationState::inactive);
    g.clock.advance(900s);
    g.scheduler.tick();
    g.scheduler.tick();
    EXPECT_FALSE(g.scheduler.armedFor());
    g.scheduler.quit();
    EXPECT_EQ(g.run.starts, 1);
}

TEST(LibraryIndexMaintenanceSchedulerTests, WaitsForExternalPower) {
    SchedulerFixture f;
    f.externalPower = false;
    f.scheduler.applicationStateChanged(ApplicationState::background);
    f.clock.advance(2000s);
    f.scheduler.tick();
    EXPECT_FALSE(f.scheduler.isRunning());
    EXPECT_TRUE(f.scheduler.armedFor()) << "still armed for when the charger comes";
    f.externalPower = true;
    f.scheduler.tick();
    f.scheduler.quit();
    EXPECT_EQ(f.run.starts, 1);
}

TEST(LibraryIndexMaintenanceSchedulerTests, BecomingActiveDisarms) {
    SchedulerFixture f;
    f.scheduler.applicationStateChanged(ApplicationState::background);
    f.clock.advance(600s);
    f.scheduler.applicationStateChanged(ApplicationState::active);
    f.clock.advance(600s);
    f.scheduler.tick();
    EXPECT_FALSE(f.scheduler.armedFor());
    f.scheduler.quit();
    EXPECT_EQ(f.run.starts, 0);
}

TEST(LibraryIndexMaintenanceSchedulerTests, BecomingActiveOrLosingPowerCutsARunningRunOff) {
    for (bool byActivation : {true, false}) {
        SchedulerFixture f;
        f.run.holdUntilStopped = true;
        f.scheduler.applicationStateChanged(ApplicationState::background);
        f.clock.advance(900s);
        f.scheduler.tick();
        if (byActivation) {
            f.scheduler.applicationStateChanged(ApplicationState::active);
        } else {
            f.externalPower = false;
            f.scheduler.tick();
        }
        ASSERT_TRUE(f.run.endedByItself()) << "activation " << byActivation;
        EXPECT_TRUE(f.run.sawStop);
    }
}

TEST(LibraryIndexMaintenanceSchedulerTests, QuittingCutsOffAndNothingRunsAfterwards) {
    SchedulerFixture f;
    f.run.holdUntilStopped = true;
    f.scheduler.applicationStateChanged(ApplicationState::background);
    f.clock.advance(900s);
    f.scheduler.tick();
    f.scheduler.quit();
    EXPECT_TRUE(f.run.sawStop);
    f.scheduler.applicationStateChanged(ApplicationState::background);
    f.clock.advance(900s);
    f.scheduler.tick();
    EXPECT_EQ(f.run.starts, 1);
    EXPECT_FALSE(f.scheduler.armedFor());
}

}  // namespace
}  // namespace quillar
