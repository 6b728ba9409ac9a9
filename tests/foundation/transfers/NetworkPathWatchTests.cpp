// The network path watch publishes each update on the main queue, and a released watch ignores late updates.
#include <gtest/gtest.h>

#include <future>

#include "Quillar/foundation/transfers/NetworkPathWatch.h"
#include "tests/support/WaitingMainQueue.h"

using namespace quillar;
using platform::NetworkPathStatus;

TEST(NetworkPathWatch, PublishesEveryUpdateOnTheMainQueue) {
    quillar::test::InstalledWaitingMainQueue mainQueue;
    auto monitor = std::make_shared<platform::ManualNetworkPathMonitor>();
    auto watch = NetworkPathWatch::make(monitor);
    EXPECT_FALSE(watch->status().has_value());
    int updates = 0;
    watch->addObserver([&] { ++updates; });

    monitor->deliver(NetworkPathStatus::satisfied);
    ASSERT_TRUE(mainQueue->runUntil([&] { return updates == 1; }));
    EXPECT_EQ(watch->status(), NetworkPathStatus::satisfied);
    monitor->deliver(NetworkPathStatus::satisfied);
    monitor->deliver(NetworkPathStatus::unsatisfied);
    ASSERT_TRUE(mainQueue->runUntil([&] { return updates == 3; }));
    EXPECT_EQ(watch->status(), NetworkPathStatus::unsatisfied);
}

TEST(NetworkPathWatch, AReleasedWatchIgnoresUpdatesInFlight) {
    quillar::test::InstalledWaitingMainQueue mainQueue;
    auto monitor = std::make_shared<platform::ManualNetworkPathMonitor>();
    auto watch = NetworkPathWatch::make(monitor);
    int updates = 0;
    watch->addObserver([&] { ++updates; });
    monitor->deliver(NetworkPathStatus::satisfied);
    std::weak_ptr<NetworkPathWatch> weak = watch;
    watch.reset();
    monitor->deliver(NetworkPathStatus::unsatisfied);
    mainQueue->runUntil([] { return false; }, std::chrono::seconds(0));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(updates, 0);
}

TEST(NetworkPathWatch, TheSystemMonitorReportsAStatusWhenItStarts) {
    platform::NetlinkPathMonitor monitor;
    std::promise<NetworkPathStatus> first;
    std::once_flag once;
    monitor.start([&](NetworkPathStatus status) { std::call_once(once, [&] { first.set_value(status); }); });
    auto future = first.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(future.get(), platform::NetlinkPathMonitor::currentStatus());
}
