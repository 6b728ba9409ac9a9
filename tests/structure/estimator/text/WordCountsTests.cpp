#include <gtest/gtest.h>

#include <map>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::LineFixture;

TEST(WordCounts, ProseWordCount) {
    struct Case {
        std::u16string_view text;
        std::int64_t words;
    };
    const Case cases[] = {
        {u"", 0},
        {u" \t\u3000 ", 0},
        {u"...", 0},
        {u"state-of-the-art", 1},
        {u"2019", 0},
        {u"x_i", 0},
        {u"Hello WORLD foo", 2},
        {u"漢字漢字漢字漢", 3},
        {u"漢字漢字漢字漢字", 4},
        {u"한국어한국어", 0},  // Hangul does not count
        {u"don't", 0},
        {u"(Hello),", 1},
        {u"naïve", 0},
        {u"nai\u0308ve", 0},  // the same word with a combining mark
        {u"ABCD", 1},
        {u"AbCd", 0},
        {u"McDonald LaTeX", 0},
        {u"wo3rd with", 1},
        {u"كتب", 1},
        {u"كت", 0},
        {u"שלום abcd", 2},
        {u"The results\u00a0were clear.", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::proseWordCount(c.text), c.words) << utf8(c.text);
}

TEST(WordCounts, WordsBeforeMath) {
    EXPECT_EQ(estimator::wordsBeforeMath(u"the value x = 3 and more"), 1);
    EXPECT_EQ(estimator::wordsBeforeMath(u"where α denotes the rate"), 1);
    EXPECT_EQ(estimator::wordsBeforeMath(u"plain words without symbols"), 4);
    EXPECT_EQ(estimator::wordsBeforeMath(u"= starts with math"), 0);
}

TEST(WordCounts, LineWordCountBlanksMathUnitsAndOtherPlanes) {
    // "dist" and "over" are words; the units of "dist" are set in a math face.
    estimator::Line math = LineFixture(u"dist over", {72, 700, 90, 12}, 10)
                               .withUnits()
                               .unitFace(0, estimator::FaceClass::math)
                               .unitFace(3, estimator::FaceClass::mathRoman);
    EXPECT_EQ(estimator::lineWordCount(math), 1);

    // A math letter outside the Basic Multilingual Plane splits "wordword" into two counted words.
    estimator::Line wide = LineFixture(u"word\U0001D465word", {72, 700, 90, 12}, 10).withUnits();
    ASSERT_EQ(wide.units.size(), wide.text.size());
    EXPECT_EQ(estimator::lineWordCount(wide), 2);
    EXPECT_EQ(estimator::proseWordCount(wide.text), 0);

    // Units that do not line up with the text are not read.
    estimator::Line unaligned = math;
    unaligned.units.pop_back();
    EXPECT_EQ(estimator::lineWordCount(unaligned), 2);
}

TEST(WordCounts, CachedCountIsComputedOnce) {
    std::vector<estimator::Line> lines{LineFixture(u"some words here", {72, 700, 90, 12}, 10)};
    std::map<std::size_t, std::int64_t> cache;
    EXPECT_EQ(estimator::cachedProseWordCount(0, cache, lines), 3);
    lines[0].text = u"changed";
    EXPECT_EQ(estimator::cachedProseWordCount(0, cache, lines), 3);
    EXPECT_EQ(cache.at(0), 3);
}

TEST(WordCounts, CharacterClasses) {
    using namespace estimator;
    EXPECT_TRUE(isUppercaseCharacter(u"A"));
    EXPECT_TRUE(isUppercaseCharacter(u"E\u0301"));
    EXPECT_FALSE(isUppercaseCharacter(u"e\u0301"));
    EXPECT_TRUE(isLowercaseCharacter(u"e\u0301"));
    EXPECT_FALSE(isUppercaseCharacter(u"1"));
    EXPECT_FALSE(isLowercaseCharacter(u"漢"));
    EXPECT_TRUE(isNumberCharacter(u"\u0663"));
    EXPECT_TRUE(isNumberCharacter(u"\u00bd"));
    EXPECT_TRUE(isWhitespaceCharacter(u"\u3000"));
    EXPECT_FALSE(isASCIICharacter(u"e\u0301"));
    EXPECT_EQ(characterRanges(u"a\r\nb").size(), 3u);
    EXPECT_EQ(characterRanges(u"e\u0301x").size(), 2u);
}

}  // namespace
}  // namespace quillar
