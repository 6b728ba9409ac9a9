#include <gtest/gtest.h>

#include <memory>

#include "Quillar/reading/text/ReadingAttributedText.h"

namespace quillar {
namespace {

using Text = ReadingAttributedText;

TEST(ReadingAttributedText, SetReadAndEnumerateRuns) {
    Text text(u"abcdefgh");
    const Text::Font body{"", 12, 400, Text::Font::Design::serif};
    const Text::Font small{"", 8.4, 400, Text::Font::Design::serif};
    text.setFont({0, 8}, body);
    text.setFont({2, 3}, small);
    text.setLink({1, 2}, "quillar-figure://block?id=a");
    text.setLink({3, 2}, "quillar-figure://block?id=a");  // adjacent and equal: one run
    text.setForeground({6, 2}, Text::ColorRole::link);

    EXPECT_EQ(text.fontRuns(), (std::vector<Text::Run<Text::Font>>{
                                   {{0, 2}, body}, {{2, 3}, small}, {{5, 3}, body}}));
    EXPECT_EQ(text.linkRuns(), (std::vector<Text::Run<std::string>>{{{1, 4}, "quillar-figure://block?id=a"}}));
    EXPECT_EQ(text.attributes(6).foreground, Text::Foreground(Text::ColorRole::link));
    EXPECT_EQ(text.attributes(0).link, std::nullopt);
    EXPECT_EQ(text.attributes(99), Text::Attributes{});

    // Setting none removes the attribute over the range only.
    text.setLink({2, 1}, std::nullopt);
    EXPECT_EQ(text.linkRuns().size(), 2u);
    EXPECT_TRUE(text.backgroundRuns().empty());
}

TEST(ReadingAttributedText, RangesPastTheEndAreClamped) {
    Text text(u"abc");
    text.setBaselineOffset({1, 100}, 2.8);
    text.setBackground({5, 2}, Text::RGBA{1, 1, 0, 0.35});
    text.setUnderline({0, SIZE_MAX}, Text::Underline{});
    EXPECT_EQ(text.baselineOffsetRuns(), (std::vector<Text::Run<double>>{{{1, 2}, 2.8}}));
    EXPECT_TRUE(text.backgroundRuns().empty());
    ASSERT_EQ(text.underlineRuns().size(), 1u);
    EXPECT_EQ(text.underlineRuns()[0].range, (TextRange{0, 3}));
}

TEST(ReadingAttributedText, SameLengthReplacementKeepsOtherRuns) {
    Text text(u"x = y + z");
    text.setLink({0, 1}, "a");
    text.setLink({8, 1}, "b");
    text.setFont({0, 9}, Text::Font{"Serif", 10});
    const auto payload = std::make_shared<int>(7);
    Text::Attributes object;
    object.inlineObject = Text::InlineObject{payload, Rect(0, -3, 20, 12)};

    ASSERT_TRUE(text.replace({4, 3}, u"\uFFFC\u2060\u2060", object));
    EXPECT_EQ(text.text(), u"x = \uFFFC\u2060\u2060 z");
    EXPECT_EQ(text.linkRuns(), (std::vector<Text::Run<std::string>>{{{0, 1}, "a"}, {{8, 1}, "b"}}));
    EXPECT_EQ(text.inlineObjectRuns().size(), 1u);
    EXPECT_EQ(text.inlineObjectRuns()[0].range, (TextRange{4, 3}));
    // The replaced characters carry only the given attributes.
    EXPECT_EQ(text.attributes(5).font, std::nullopt);
    EXPECT_EQ(text.fontRuns().size(), 2u);

    // A replacement of another length changes nothing.
    const Text before = text;
    EXPECT_FALSE(text.replace({0, 2}, u"abc", {}));
    EXPECT_EQ(text, before);
    // The range is clamped first, so a same-length tail replacement works.
    EXPECT_TRUE(text.replace({7, 10}, u"??", {}));
    EXPECT_EQ(text.text(), u"x = \uFFFC\u2060\u2060??");
    EXPECT_EQ(text.linkRuns().size(), 1u);
}

}  // namespace
}  // namespace quillar
