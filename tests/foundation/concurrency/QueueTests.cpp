#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/text/Unicode.h"

using namespace quillar;

TEST(ManualMainQueue, TimersRunInDueOrderAndCanBeCancelled) {
    ManualMainQueue q;
    std::vector<int> order;
    q.postAfter(Milliseconds(300), [&] { order.push_back(3); });
    auto cancelled = q.postAfter(Milliseconds(100), [&] { order.push_back(0); });
    q.postAfter(Milliseconds(200), [&] { order.push_back(2); q.post([&] { order.push_back(21); }); });
    q.post([&] { order.push_back(1); });
    cancelled->cancel();
    auto start = q.clock().now();
    q.advance(Milliseconds(250));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 21}));
    EXPECT_EQ(q.clock().now() - start, Milliseconds(250));
    q.advance(Milliseconds(50));
    EXPECT_EQ(order.back(), 3);
    EXPECT_EQ(q.pendingTimers(), 0u);
}

TEST(NotificationCenter, SynchronousOrQueuedDeliveryAndTokenRemoval) {
    NotificationCenter center;
    ManualMainQueue q;
    int direct = 0, queued = 0;
    auto a = center.addObserver("N", nullptr, [&](const Notification& n) { direct += std::any_cast<int>(n.object); });
    auto b = center.addObserver("N", &q, [&](const Notification&) { ++queued; });
    center.post("N", 5);
    center.post("Other");
    EXPECT_EQ(direct, 5);
    EXPECT_EQ(queued, 0);
    q.runPending();
    EXPECT_EQ(queued, 1);
    a.reset();
    center.post("N", 5);
    b.reset();
    q.runPending();
    EXPECT_EQ(direct, 5);
    EXPECT_EQ(queued, 1);
}

TEST(SerialQueue, RunsInOrderAndSyncReturnsValuesAndErrors) {
    SerialQueue queue("com.quillar.test");
    std::vector<int> seen;
    for (int i = 0; i < 100; ++i) queue.async([&seen, i] { seen.push_back(i); });
    EXPECT_EQ(queue.sync([&] { return int(seen.size()); }), 100);
    EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(SerialQueue, DelayedWorkRunsAfterItsDelayUnlessCancelledAndLowPriorityQueuesRunNicer) {
    SerialQueue queue("com.quillar.test.delayed", SerialQueue::Priority::utility);
    std::promise<std::vector<int>> done;
    auto seen = std::make_shared<std::vector<int>>();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration waited{};
    queue.asyncAfter(std::chrono::milliseconds(30), [&, seen] {
        waited = std::chrono::steady_clock::now() - start;
        seen->push_back(2);
        done.set_value(*seen);
    });
    queue.asyncAfter(std::chrono::milliseconds(5), [seen] { seen->push_back(1); });
    queue.asyncAfter(std::chrono::milliseconds(10), [seen] { seen->push_back(99); })->cancel();
    queue.async([seen] { seen->push_back(0); });
    EXPECT_EQ(done.get_future().get(), (std::vector<int>{0, 1, 2}));
    EXPECT_GE(waited, std::chrono::milliseconds(30));

    // The queue's thread runs with a higher nice value than the process's own (unless that is at the ceiling).
    const int own = getpriority(PRIO_PROCESS, 0);
    const int queued = queue.sync([] { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); });
    EXPECT_EQ(queued, std::min(own + SerialQueue::niceIncrement(SerialQueue::Priority::utility), 19));
    // Delayed work not yet due when the queue ends is dropped, and the end does not wait for it.
    auto late = std::make_unique<SerialQueue>("com.quillar.test.late");
    bool ran = false;
    late->asyncAfter(std::chrono::hours(1), [&] { ran = true; });
    late.reset();
    EXPECT_FALSE(ran);
}

TEST(ManualSerialQueue, RunsWhenToldWithTimersOnTheSharedClock) {
    auto clock = std::make_shared<ManualClock>();
    ManualSerialQueue queue("com.quillar.test.manual", clock);
    ManualMainQueue main(clock);
    std::vector<std::string> seen;
    queue.asyncAfter(std::chrono::milliseconds(80), [&] {
        EXPECT_TRUE(queue.isCurrent());
        seen.push_back("timer");
        queue.async([&] { seen.push_back("queued by timer"); });
    });
    queue.async([&] { seen.push_back("now"); });
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_EQ(queue.runPending(), 1);
    queue.advance(std::chrono::milliseconds(79));
    EXPECT_EQ(seen, (std::vector<std::string>{"now"}));
    // A main queue on the same clock moves it; the serial queue's due timers run when it is next told.
    main.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(queue.pendingTimers(), 1u);
    EXPECT_EQ(queue.runDue(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"now", "timer", "queued by timer"}));
    // sync runs at once on the caller's thread.
    EXPECT_EQ(queue.sync([] { return 7; }), 7);
}

TEST(Unicode, ConversionsGraphemesAndNormalization) {
    EXPECT_EQ(utf16("a€𝄞"), u"a€𝄞");
    EXPECT_EQ(utf8(u"a€𝄞"), "a€𝄞");
    // e + combining acute, a flag, and a surrogate pair: three user-perceived characters.
    std::u16string text = u"e\u0301🇩🇪𝄞";
    auto ranges = graphemeRanges(text);
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0], (TextRange{0, 2}));
    EXPECT_EQ(ranges[1], (TextRange{2, 4}));
    EXPECT_EQ(ranges[2], (TextRange{6, 2}));
    EXPECT_EQ(nfc(std::string("e\xCC\x81")), "é");
    EXPECT_EQ(nfd(std::string("é")), "e\xCC\x81");
    EXPECT_EQ(caseFolded(std::string("Straße")), "strasse");
    EXPECT_EQ(utf16(std::string("a\xFF")), u"a\uFFFD");
}
