#include <gtest/gtest.h>

#include "tests/support/FakeReadingTextMeasuring.h"

namespace quillar {
namespace {

// The stand-in keeps the contract the real engine is held to: no lines for empty text or no width, one more
// `charX` entry than characters, heights that add up.
TEST(ReadingTextMeasuring, FakeKeepsTheLayoutContract) {
    FakeReadingTextMeasuring measuring;
    EXPECT_TRUE(measuring.layout(ReadingAttributedText(u""), 100).lines.empty());
    EXPECT_TRUE(measuring.layout(ReadingAttributedText(u"abc"), 0).lines.empty());

    const auto laidout = measuring.layout(ReadingAttributedText(u"abcde"), 30);
    ASSERT_EQ(laidout.lines.size(), 2u);
    EXPECT_EQ(laidout.lines[0].range, (TextRange{0, 3}));
    EXPECT_EQ(laidout.lines[0].charX, (std::vector<double>{0, 10, 20, 30}));
    EXPECT_EQ(laidout.lines[1].range, (TextRange{3, 2}));
    EXPECT_EQ(laidout.height, 40);

    EXPECT_EQ(measuring.typesetLine(ReadingAttributedText(u"ab")).offsets, (std::vector<double>{0, 10, 20}));
    EXPECT_EQ(measuring.fontMetrics({.pointSize = 20}).capHeight, 14);
}

}  // namespace
}  // namespace quillar
