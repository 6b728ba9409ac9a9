#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/annotations/HighlightBands.h"

namespace quillar {
namespace {

using Piece = HighlightBands::Piece;
using Boxes = HighlightBands::GlyphBoxes;

Boxes boxesFor(std::size_t count, double x = 0) {
    Boxes boxes;
    for (std::size_t i = 0; i < count; ++i) boxes.push_back(Rect(x + 5.0 * static_cast<double>(i), 0, 5, 10));
    return boxes;
}

TEST(HighlightBandsTests, RowsAndBandsFollowLinesColumnsAndSuperscripts) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<std::pair<Rect, std::string>> expected;  // rect, text
        std::vector<std::int64_t> counts;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}},
        {"two lines of a column",
         {{Rect(50, 700, 200, 12), "first line", {}}, {Rect(50, 686, 180, 12), "second line", {}}},
         {{Rect(50, 700, 200, 12), "first line"}, {Rect(50, 686, 180, 12), "second line"}},
         {1, 1}},
        {"two columns on one baseline",
         {{Rect(50, 700, 200, 12), "left", {}}, {Rect(300, 700, 200, 12), "right", {}}},
         {{Rect(50, 700, 200, 12), "left"}, {Rect(300, 700, 200, 12), "right"}},
         {1, 1}},
        {"a gap of the height joins",
         {{Rect(50, 700, 100, 12), "near", {}}, {Rect(162, 700, 50, 12), "word", {}}},
         {{Rect(50, 700, 162, 12), "near word"}},
         {2}},
        {"superscript overlapping less than half its height",
         {{Rect(50, 700, 100, 12), "E = mc", {}}, {Rect(150, 710, 5, 6), "2", {}}},
         {{Rect(50, 700, 100, 12), "E = mc"}, {Rect(150, 710, 5, 6), "2"}},
         {1, 1}},
        {"right to left arrival joins left to right",
         {{Rect(120, 700, 60, 12), "world", {}}, {Rect(50, 700, 60, 12), "hello", {}}},
         {{Rect(50, 700, 130, 12), "hello world"}},
         {2}},
        {"a band of the later row that starts earlier in the input comes first",
         {{Rect(50, 686, 60, 12), "below", {}}, {Rect(50, 700, 60, 12), "above", {}},
          {Rect(120, 686, 60, 12), "again", {}}},
         {{Rect(50, 686, 130, 12), "below again"}, {Rect(50, 700, 60, 12), "above"}},
         {2, 1}},
    };
    for (const auto& c : cases) {
        const auto bands = HighlightBands::bands(c.pieces);
        ASSERT_EQ(bands.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].rect, c.expected[i].first) << c.name << " " << i;
            EXPECT_EQ(bands[i].text, c.expected[i].second) << c.name << " " << i;
            EXPECT_EQ(bands[i].pieceCount, c.counts[i]) << c.name << " " << i;
        }
    }
}

TEST(HighlightBandsTests, JoinsPutASpaceOnlyWhereTheScriptsNeedOne) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Latin", "words", "Latin words"},
        {"日本語", "の文章", "日本語の文章"},
        {"中", "(", "中("},
        {")", "中", ")中"},
        {"end.", "Next", "end. Next"},
        {"hyphen-", "ated", "hyphen- ated"},
        {"trailing ", "space", "trailing space"},
        {"", "alone", "alone"},
        {"中", "A", "中 A"},
    };
    for (const auto& [a, b, joined] : cases) {
        const auto result = HighlightBands::joinPieces({{a, std::nullopt}, {b, std::nullopt}});
        EXPECT_EQ(result.text, joined) << a << "|" << b;
        EXPECT_FALSE(result.glyphBoxes);
    }
    // An empty piece between two others adds no separator of its own.
    EXPECT_EQ(HighlightBands::joinPieces({{"a", {}}, {"", {}}, {"b", {}}}).text, "a b");
}

TEST(HighlightBandsTests, BoxesStayAlignedOrDropForTheWholeBand) {
    // Matching boxes: one absent entry for the inserted space.
    const auto aligned = HighlightBands::joinPieces({{"ab", boxesFor(2)}, {"", Boxes{}}, {"c中", boxesFor(2, 20)}});
    EXPECT_EQ(aligned.text, "ab c中");
    ASSERT_TRUE(aligned.glyphBoxes);
    ASSERT_EQ(aligned.glyphBoxes->size(), 5u);  // one per scalar: a b ␠ c 中
    EXPECT_FALSE((*aligned.glyphBoxes)[2]);
    EXPECT_EQ((*aligned.glyphBoxes)[3], Rect(20, 0, 5, 10));

    // One box short in the second piece: no boxes at all, even for a third piece that matches.
    const auto short1 = HighlightBands::joinPieces({{"ab", boxesFor(2)}, {"cd", boxesFor(1)}, {"ef", boxesFor(2)}});
    EXPECT_EQ(short1.text, "ab cd ef");
    EXPECT_FALSE(short1.glyphBoxes);

    // Missing boxes in a band, and an empty joined text, give none.
    EXPECT_FALSE(HighlightBands::joinPieces({{"ab", boxesFor(2)}, {"cd", std::nullopt}}).glyphBoxes);
    EXPECT_FALSE(HighlightBands::joinPieces({{"", Boxes{}}}).glyphBoxes);

    // Through bands: a band keeps the boxes of its pieces.
    const auto bands = HighlightBands::bands({{Rect(50, 700, 10, 10), "ab", boxesFor(2, 50)},
                                              {Rect(62, 700, 10, 10), "cd", boxesFor(2, 62)}});
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_TRUE(bands[0].glyphBoxes);
    EXPECT_EQ(bands[0].glyphBoxes->size(), 5u);
}

TEST(HighlightBandsTests, CaptureRectRoundTripsWithinTheTolerance) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    struct Case {
        std::int64_t index;
        Rect rect;
        double tolerance;
        bool expected;
    };
    const std::vector<Case> cases = {
        {0, Rect(10.004, 20.006, 5, 3), 0.01, true},
        {-1, Rect(10, 20, 5, 3), 0.01, false},
        {0, Rect(10, 20, 5, 3), 0, false},
        {0, Rect(-0.125, 0, 0.25, 10), 0.01, false},  // bounds round to -0.13 and 0.13: width off by 0.01
        {0, Rect(0.125, 0, 0.25, 10), 0.01, true},    // both bounds move the same way
        {0, Rect(10, 20, 5, 3), 0.01, true},
        {0, Rect(15, 20, -5, 3), 0.01, true},  // the same rectangle, given from its other edge
        {0, Rect(nan, 20, 5, 3), 0.01, false},
        {0, Rect(10, 20, inf, 3), 0.01, false},
        {0, Rect(10, -inf, 5, 3), 0.01, false},
        {0, Rect::null(), 0.01, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(captureRectRoundTrips(c.index, c.rect, c.tolerance), c.expected)
            << c.index << " " << c.rect.origin.x << "," << c.rect.origin.y << " " << c.rect.size.width << "x"
            << c.rect.size.height << " tol " << c.tolerance;
}

TEST(HighlightBandsTests, RoundingHalvesAwayFromZeroOnTheProduct) {
    EXPECT_DOUBLE_EQ(roundedToHundredths(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(roundedToHundredths(0.125), 0.13);
    EXPECT_DOUBLE_EQ(roundedToHundredths(1.005), 1.0);  // 1.005 * 100 lies just below 100.5
    EXPECT_DOUBLE_EQ(roundedToHundredths(12.345678), 12.35);
    EXPECT_TRUE(std::isnan(roundedToHundredths(std::nan(""))));
}

}  // namespace
}  // namespace quillar
