#include <gtest/gtest.h>

#include <unordered_set>

#include "Quillar/reading/text/ReadingInlineMarkup.h"
#include "Quillar/reading/text/ReadingScriptRuns.h"

namespace quillar {
namespace {

using Text = ReadingAttributedText;

// "a", a two-unit emoji, "e" with a combining acute (two units), "z".
const std::u16string kMixed = u"a\U0001F600e\u0301z";

ReadingInlineMarkup markup(std::int64_t start, std::int64_t end, TextAnnotationRGBColor color, bool underline) {
    return {"ann", start, end, color, underline, false};
}

TEST(ReadingInlineMarkup, CharacterOffsetCountsWholeClusters) {
    struct Case {
        std::int64_t offset, characters;
    } cases[] = {{-4, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {99, 4}};
    for (const auto& c : cases) EXPECT_EQ(ReadingInlineMarkup::characterOffset(c.offset, kMixed), c.characters) << c.offset;
}

TEST(ReadingInlineMarkup, EqualityAndHashCoverEveryField) {
    const ReadingInlineMarkup base{"a", 1, 2, {1, 2, 3}, false, false};
    std::vector<ReadingInlineMarkup> variants(6, base);
    variants[0].annotationID = "b";
    variants[1].start = 0;
    variants[2].end = 3;
    variants[3].color.b = 4;
    variants[4].isUnderline = true;
    variants[5].isTransient = true;
    std::unordered_set<ReadingInlineMarkup> set{base};
    for (const auto& v : variants) {
        EXPECT_NE(v, base);
        set.insert(v);
    }
    EXPECT_EQ(set.size(), 7u);
    EXPECT_EQ(std::hash<ReadingInlineMarkup>{}(base), std::hash<ReadingInlineMarkup>{}(ReadingInlineMarkup(base)));
}

TEST(ReadingInlineMarkup, AttributedCaptionDrawsMarkupsOnWholeCharacters) {
    const TextAnnotationRGBColor yellow{255, 255, 0}, green{0, 128, 0};
    const auto text = ReadingInlineMarkup::attributedCaption(
        kMixed, {markup(2, 3, yellow, false),     // the emoji's second unit: starts at the emoji
                 markup(2, 3, green, false),      // the same range later: its colour shows
                 markup(3, 99, yellow, true),     // cut at the end
                 markup(7, 9, yellow, false),     // starts past the end: dropped
                 markup(1, 1, green, true)});     // empty: dropped
    EXPECT_EQ(text.text(), kMixed);
    EXPECT_EQ(text.backgroundRuns(),
              (std::vector<Text::Run<Text::RGBA>>{{{1, 2}, Text::RGBA{0, 128.0 / 255, 0, 0.35}}}));
    EXPECT_EQ(text.underlineRuns(),
              (std::vector<Text::Run<Text::Underline>>{
                  {{3, 3}, Text::Underline{Text::Underline::Style::single, Text::RGBA{1, 1, 0, 1}}}}));

    // A highlight and an underline on the same characters both show.
    const auto both = ReadingInlineMarkup::attributedCaption(u"ab", {markup(0, 2, yellow, false), markup(0, 2, yellow, true)});
    EXPECT_EQ(both.attributes(1).background, (Text::RGBA{1, 1, 0, 0.35}));
    EXPECT_EQ(both.attributes(1).underline->color, (Text::RGBA{1, 1, 0, 1}));
}

TEST(ReadingScriptRuns, RaisesAndLowersRunsAtSevenTenths) {
    using Kind = DocumentScriptRun::Kind;
    const Text::Font base{"Serif", 10, 400, Text::Font::Design::serif};
    Text::Font small = base;
    small.pointSize = 7;
    const std::u16string plain = u"x2 H\U0001F600O end";
    Text text(plain);
    text.setFont({0, plain.size()}, base);
    ReadingScriptRuns::apply({{1, 1, Kind::superscript},
                              {5, 1, Kind::subscript},   // starts inside the emoji: takes the whole emoji
                              {4, 3, Kind::subscript},   // the emoji and "O"
                              {30, 2, Kind::superscript},  // past the end: skipped
                              {INT64_MAX - 1, 9, Kind::superscript},  // a corrupt run: skipped
                              {9, 50, Kind::superscript}},  // cut at the end
                             text, plain, base);

    const auto fonts = text.fontRuns();
    ASSERT_EQ(fonts.size(), 6u);
    EXPECT_EQ(fonts[1], (Text::Run<Text::Font>{{1, 1}, small}));
    EXPECT_EQ(fonts[3], (Text::Run<Text::Font>{{4, 3}, small}));
    EXPECT_EQ(fonts[5], (Text::Run<Text::Font>{{9, 2}, small}));
    const auto offsets = text.baselineOffsetRuns();
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_DOUBLE_EQ(offsets[0].value, 2.8);
    EXPECT_EQ(offsets[1].range, (TextRange{4, 3}));
    EXPECT_DOUBLE_EQ(offsets[1].value, -0.7);
    EXPECT_EQ(offsets[2].range, (TextRange{9, 2}));

    Text untouched(plain);
    const Text before = untouched;
    ReadingScriptRuns::apply({}, untouched, plain, base);
    EXPECT_EQ(untouched, before);
}

}  // namespace
}  // namespace quillar
