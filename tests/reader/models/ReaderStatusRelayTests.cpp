// The reader's status relay: each post is a new token, and a clear only takes away the message it names.
#include <gtest/gtest.h>


#include "Quillar/reader/models/ReaderStatusRelay.h"
#include "tests/support/SignalCounter.h"

namespace quillar {
namespace {

TEST(ReaderStatusRelay, EachPostCountsATokenAndAClearTakesOnlyTheMessageItNames) {
    auto& relay = ReaderStatusRelay::shared();
    test::SignalCounter changed(&relay, &ReaderStatusRelay::latestChanged);
    const auto start = relay.token();
    relay.post(QStringLiteral("Copied with page"));
    relay.post(QStringLiteral("Copied with page"));  // the same text again is a new message
    EXPECT_EQ(relay.token(), start + 2);
    const ReaderStatusRelay::Message expected{QStringLiteral("Copied with page"), start + 2};
    EXPECT_EQ(relay.latest(), expected);
    EXPECT_EQ(relay.latestToken(), start + 2);

    relay.clear(start + 1);  // an older message: the newer one stays
    EXPECT_TRUE(relay.hasLatest());
    relay.clear(start + 2);
    EXPECT_FALSE(relay.hasLatest());
    EXPECT_EQ(relay.token(), start + 2);  // the counter never goes back
    EXPECT_EQ(changed.count(), 3);
}

}  // namespace
}  // namespace quillar
