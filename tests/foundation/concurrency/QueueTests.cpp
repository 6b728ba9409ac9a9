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
