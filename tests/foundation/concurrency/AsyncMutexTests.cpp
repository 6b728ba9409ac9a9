// The asynchronous lock hands itself to waiters strictly in arrival order.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "Quillar/foundation/concurrency/AsyncMutex.h"

using quillar::AsyncMutex;

TEST(AsyncMutex, OneOwnerTakesAndFreesTheLockAtOnce) {
    AsyncMutex mutex;
    bool owned = false;
    mutex.acquire([&] { owned = true; });
    EXPECT_TRUE(owned);
    EXPECT_TRUE(mutex.isHeld());
    mutex.unlock();
    EXPECT_FALSE(mutex.isHeld());
    EXPECT_EQ(mutex.waiters(), 0u);
}

TEST(AsyncMutex, WaitersAreServedInArrivalOrderAndNewcomersQueueBehindThem) {
    AsyncMutex mutex;
    std::string order;
    mutex.acquire([&] { order += "A"; });
    mutex.acquire([&] { order += "B"; });
    mutex.acquire([&] { order += "C"; });
    EXPECT_EQ(order, "A");
    EXPECT_EQ(mutex.waiters(), 2u);

    mutex.unlock();  // A hands over to B, never to C
    EXPECT_EQ(order, "AB");
    EXPECT_TRUE(mutex.isHeld());
    mutex.acquire([&] { order += "D"; });  // arrives while C still waits
    mutex.unlock();
    EXPECT_EQ(order, "ABC");
    mutex.unlock();
    EXPECT_EQ(order, "ABCD");
    mutex.unlock();
    EXPECT_FALSE(mutex.isHeld());
    EXPECT_EQ(mutex.waiters(), 0u);
}

TEST(AsyncMutex, WorkerThreadsCanWaitOnTheFuture) {
    AsyncMutex mutex;
    auto first = mutex.acquire();
    ASSERT_EQ(first.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    auto second = mutex.acquire();
    EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    std::thread owner([&] { mutex.unlock(); });
    EXPECT_EQ(second.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    owner.join();
    EXPECT_TRUE(mutex.isHeld());
    mutex.unlock();
}
