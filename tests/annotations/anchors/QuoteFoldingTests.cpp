#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quillar/annotations/anchors/QuoteFoldedText.h"
#include "Quillar/annotations/anchors/QuoteRangeLocation.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {
namespace {

using Range = StructuralAnchor::TextRange;
using Quote = StructuralAnchor::TextQuote;

std::u16string unitsOf(const QuoteFoldedText& folded) { return {folded.units.begin(), folded.units.end()}; }

TEST(QuoteFoldedText, FoldingKeepsTheWayBackToTheOriginalOffsets) {
    // "co-⏎operate": the hyphen and the line break go, the word stays whole.
    const QuoteFoldedText folded = QuoteFoldedText::fold(u"co-\noperate", false);
    EXPECT_EQ(unitsOf(folded), u"cooperate");
    EXPECT_EQ(folded.offsets, (std::vector<std::int64_t>{0, 1, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(folded.keptBefore, (std::vector<std::int64_t>{0, 1, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(folded.unfoldedLength(), 11);

    EXPECT_TRUE(QuoteFoldedText::fold(u"", true).units.empty());
    EXPECT_EQ(QuoteFoldedText::fold(u"", true).keptBefore, std::vector<std::int64_t>{0});
}

TEST(QuoteFoldedText, DroppedUnitsAndCaseFolding) {
    struct Case {
        std::u16string text;
        bool foldCase;
        std::u16string units;
    };
    const std::vector<Case> cases = {
        {u"\u00C4B", true, u"\u00E4b"},              // both to lower case
        {u"\u00C4B", false, u"\u00C4B"},             // unless asked
        {u"\u0130x", true, u"\u0130x"},              // lower case of İ is two units long: kept as it is
        {u"\u03A3\u0391", true, u"\u03C3\u03B1"},    // Greek capitals
        {u"\U0001D400", true, u"\U0001D400"},        // surrogates untouched
        {u"a\t\u00A0\u2007\u202F\u3000b", false, u"ab"},
        {u"a\u00AD\u2010\u2014\u2015\uFF0D\u034F\u30A0b", false, u"ab"},
        {u"a\u2016\u200Bb", false, u"a\u2016\u200Bb"},  // the double bar and the zero-width space are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(unitsOf(QuoteFoldedText::fold(c.text, c.foldCase)), c.units);
    }
}

TEST(QuoteFoldedText, MatchingFindsEveryPlaceAndLetsAReplacementStandForASurrogate) {
    const QuoteFoldedText text = QuoteFoldedText::fold(u"aaaa", false);
    EXPECT_EQ(QuoteFoldedText::occurrences(u"aa", text), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_TRUE(QuoteFoldedText::occurrences(u"", text).empty());
    EXPECT_TRUE(QuoteFoldedText::occurrences(u"aaaaa", text).empty());
    EXPECT_TRUE(QuoteFoldedText::matches(u"", 4, text));
    EXPECT_FALSE(QuoteFoldedText::matches(u"", 5, text));
    EXPECT_FALSE(QuoteFoldedText::matches(u"a", -1, text));
    EXPECT_FALSE(QuoteFoldedText::matches(u"aa", 3, text));
    EXPECT_TRUE(QuoteFoldedText::matchesEnding(u"aa", 2, text));
    EXPECT_FALSE(QuoteFoldedText::matchesEnding(u"aa", 1, text));
    EXPECT_FALSE(QuoteFoldedText::matchesEnding(u"", 5, text));

    const QuoteFoldedText emoji = QuoteFoldedText::fold(u"x\U0001F600y", false);
    EXPECT_TRUE(QuoteFoldedText::matches(u"\uFFFD\uFFFDy", 1, emoji));
    // One way only: a replacement character in the text is not matched by a surrogate of the needle.
    const QuoteFoldedText replaced = QuoteFoldedText::fold(u"x\uFFFD", false);
    EXPECT_FALSE(QuoteFoldedText::matches(u"\xD83D", 1, replaced));

    // A match starting on the low half, or ending on the high half, widens to the whole pair.
    EXPECT_EQ(QuoteFoldedText::sourceRange(2, 2, emoji), (Range{1, 3}));
    EXPECT_EQ(QuoteFoldedText::sourceRange(0, 2, emoji), (Range{0, 3}));
    // Dropped units inside the span count, those around it do not.
    const QuoteFoldedText spaced = QuoteFoldedText::fold(u" ab - cd ", false);
    EXPECT_EQ(QuoteFoldedText::sourceRange(0, 4, spaced), (Range{1, 7}));
}

TEST(QuoteRangeLocation, ConfirmsMovesOrGivesUp) {
    struct Case {
        const char* name;
        std::u16string text;
        Range stored;
        std::optional<Quote> quote;
        std::optional<QuoteRangeLocation> expected;
    };
    const std::u16string twice = u"alpha beta gamma. alpha beta delta.";
    const std::u16string movedAway = u"alpha beta gamma. zeta beta eta.";
    const std::u16string ambiguous = u"x beta y. zeta beta eta. zeta beta eta.";
    const std::u16string dashes = u"well - known - fact";
    const std::u16string emoji = u"a\U0001F600b c";  // a, high, low, b, space, c
    const std::vector<Case> cases = {
        {"confirmed although it occurs elsewhere too", twice, {6, 4}, Quote{"beta", "alpha ", " gamma"},
         QuoteRangeLocation{{6, 4}, false}},
        {"context gone, nowhere else: kept", u"alpha beta gamma", {6, 4}, Quote{"beta", "omega ", ""},
         QuoteRangeLocation{{6, 4}, false}},
        {"context gone, once elsewhere with context: moved", movedAway, {6, 4}, Quote{"beta", "zeta ", " eta"},
         QuoteRangeLocation{{23, 4}, true}},
        {"context gone, twice elsewhere with context: nothing", ambiguous, {2, 4}, Quote{"beta", "zeta ", " eta"},
         std::nullopt},
        {"past the end, one occurrence: relocated whatever its context", u"one beta two", {50, 4},
         Quote{"beta", "nope", "nada"}, QuoteRangeLocation{{4, 4}, true}},
        {"re-extracted with a hyphenated line break", u"we co-\noperate here", {3, 9},
         Quote{"cooperate", "we ", " here"}, QuoteRangeLocation{{3, 11}, true}},
        {"spacing changed inside the stored range", u"a  b  c", {3, 1}, Quote{"b", "a", "c"},
         QuoteRangeLocation{{3, 1}, false}},
        {"only dropped characters, at the stored place", dashes, {4, 3}, Quote{" - ", "well", "known"},
         QuoteRangeLocation{{4, 3}, false}},
        {"only dropped characters, elsewhere", dashes, {12, 3}, Quote{" - ", "well", "known"}, std::nullopt},
        {"only dropped characters, never searched", dashes, {-1, 0}, Quote{" - ", "well", "known"}, std::nullopt},
        {"a quote cut inside a surrogate pair still matches", emoji, {2, 2}, Quote{"\uFFFDb", "a\uFFFD", " c"},
         QuoteRangeLocation{{2, 2}, false}},
        {"searched from the low half, widened to the pair", emoji, {-1, 0}, Quote{"\uFFFDb", "", ""},
         QuoteRangeLocation{{1, 3}, true}},
        {"no quote", twice, {6, 4}, std::nullopt, std::nullopt},
        {"no hint and nothing to search", twice, {0, 0}, Quote{"", "", ""}, std::nullopt},
        {"not there at all", twice, {6, 4}, Quote{"omega", "", ""}, std::nullopt},
        {"overflowing stored range", u"one beta two", {INT64_MAX, 4}, Quote{"beta", "", ""},
         QuoteRangeLocation{{4, 4}, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(locateQuoteRange(c.text, c.stored, c.quote), c.expected);
    }
}

}  // namespace
}  // namespace quillar
