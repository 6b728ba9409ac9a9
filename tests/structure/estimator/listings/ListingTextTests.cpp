#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using estimator::UnitGeometry;
using test::LineFixture;

// A typewriter line of 10 pt with 6 pt characters from `left`, on `baseline`.
Line typewriterLine(std::u16string text, double left, double baseline) {
    double width = 6 * double(text.size());
    return LineFixture(std::move(text), {left, baseline - 3, width, 12}, 10).baseline(baseline).monospacedUnits(6);
}

TEST(ListingText, EmptyInputGivesEmptyText) {
    EXPECT_EQ(estimator::listingText({}), estimator::ListingText{});
    EXPECT_EQ(estimator::listingText({LineFixture(u" \t ", {72, 700, 20, 12}, 10).baseline(702)}),
              estimator::ListingText{});
}

TEST(ListingText, UnplacedUnitsFlowWithTheirOwnSpacing) {
    Line line = LineFixture(u"int x = 1;", {72, 700, 60, 12}, 10).baseline(702);  // no units
    auto listing = estimator::listingText({line});
    EXPECT_FALSE(listing.isOnGrid);
    EXPECT_EQ(listing.text, u"int x = 1;");
    EXPECT_EQ(listing.lineOffsets, std::vector<std::int64_t>{0});
    EXPECT_EQ(listing.lineLengths, std::vector<std::int64_t>{10});
    EXPECT_TRUE(listing.lineInsertedSpaces[0].empty());
    EXPECT_TRUE(listing.lineIsExact[0]);
}

TEST(ListingText, MonospacedGridKeepsIndentation) {
    std::vector<Line> lines{typewriterLine(u"def f(x):", 72, 700), typewriterLine(u"return x", 96, 688)};
    auto listing = estimator::listingText(lines);
    EXPECT_TRUE(listing.isOnGrid);
    EXPECT_EQ(listing.text, u"def f(x):\n    return x");
    EXPECT_EQ(listing.lineOffsets, (std::vector<std::int64_t>{0, 14}));
    EXPECT_EQ(listing.lineLengths, (std::vector<std::int64_t>{9, 8}));
    EXPECT_EQ(listing.lineIsExact, (std::vector<bool>{true, true}));
    ASSERT_EQ(listing.rows.size(), 2u);
    EXPECT_EQ(listing.rows[0].offset, 0);
    EXPECT_EQ(listing.rows[0].utf16Length, 9);
    EXPECT_EQ(listing.rows[1].offset, 10);
    EXPECT_EQ(listing.rows[1].utf16Length, 12);
    EXPECT_DOUBLE_EQ(listing.rows[0].rect.minX(), 72);
    EXPECT_LE(listing.rows[1].rect.maxY(), listing.rows[0].rect.minY());
}

TEST(ListingText, LongListingIsLaidOnItsCharacterGrid) {
    // Twelve words: enough for the grid search, which places every word by its column.
    const std::u16string rows[] = {u"def train(model, data):", u"    for batch in data.loader():",
                                   u"        loss = model.step(batch)", u"    return model"};
    const double baselines[] = {700, 688, 676, 652};
    std::vector<Line> lines;
    std::u16string expected;
    for (int r = 0; r < 4; ++r) {
        std::size_t indent = rows[r].find_first_not_of(u' ');
        lines.push_back(typewriterLine(rows[r].substr(indent), 72 + 6 * double(indent), baselines[r]));
        expected += (r == 0 ? u"" : r == 3 ? u"\n\n" : u"\n") + rows[r];
    }
    auto listing = estimator::listingText(lines);
    EXPECT_TRUE(listing.isOnGrid);
    EXPECT_EQ(utf8(listing.text), utf8(expected));
    EXPECT_EQ(listing.lineIsExact, (std::vector<bool>(4, true)));
}

TEST(ListingText, CrowdedRowsNeverOverlap) {
    // The first row reaches down to a glyph 3.5 pt under its baseline; the next row's baseline is only 7.1 pt below.
    Line first = LineFixture(u"ab", {72, 697, 12, 12}, 10).baseline(700).monospacedUnits(6);
    first.units[1].y = 696.5;
    Line second = typewriterLine(u"cd", 72, 692.9);
    auto listing = estimator::listingText({first, second});
    ASSERT_EQ(listing.rows.size(), 2u);
    EXPECT_LE(listing.rows[1].rect.maxY(), listing.rows[0].rect.minY());
    EXPECT_GE(listing.rows[1].rect.height(), 6);
}

TEST(ListingText, WideRowGapsGiveAtMostTwoBlankLines) {
    struct Case {
        double pitches;  // the row pitch is 1.2 × 10 pt with only two rows
        std::u16string_view text;
    };
    const Case cases[] = {{1, u"a\nb"}, {2, u"a\n\nb"}, {3.1, u"a\n\n\nb"}, {10, u"a\n\n\nb"}};
    for (const auto& c : cases) {
        double lower = 700 - 12 * c.pitches;
        std::vector<Line> lines{LineFixture(u"a", {72, 697, 6, 12}, 10).baseline(700),
                                LineFixture(u"b", {72, lower - 3, 6, 12}, 10).baseline(lower)};
        EXPECT_EQ(estimator::listingText(lines).text, c.text) << c.pitches;
    }
}

TEST(ListingText, GapsAreCappedAt200Spaces) {
    // Proportional units, so the flow's space width is 0.3 × 10 pt; the gap is 500 of them.
    Line line = LineFixture(u"a b", {72, 697, 1512, 12}, 10)
                    .baseline(700)
                    .withUnits()
                    .unit(0, {72, 78, 700, 10})
                    .unit(2, {1578, 1584, 700, 10});
    auto listing = estimator::listingText({line});
    EXPECT_FALSE(listing.isOnGrid);
    EXPECT_EQ(listing.text, u"a" + std::u16string(200, u' ') + u"b");
    ASSERT_EQ(listing.lineInsertedSpaces[0].size(), 199u);
    EXPECT_EQ(listing.lineInsertedSpaces[0].front(), 1);
    EXPECT_EQ(listing.lineLengths[0], 202);
}

TEST(ListingText, FewWordsArePlacedByPitch) {
    // Eleven one-letter words 19.7 pt apart (centre to centre): too few for the grid search, and no gap grid, so
    // each gap of 13.7 pt becomes floor((13.7 + 0.3 × 6) / 6) = 2 spaces.
    std::u16string text = u"a b c d e f g h i j k";
    Line line = LineFixture(text, {72, 697, 220, 12}, 10).baseline(700).withUnits(estimator::FaceClass::text, true);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        double x0 = 72 + 19.7 * double(i / 2);
        line.units[i] = UnitGeometry{x0, x0 + 6, 700, 10, estimator::FaceClass::text, false, true};
    }
    auto listing = estimator::listingText({line});
    EXPECT_TRUE(listing.isOnGrid);
    EXPECT_EQ(listing.text, u"a  b  c  d  e  f  g  h  i  j  k");
}

TEST(ListingText, GlyphMovedLeftMarksItsLineInexact) {
    Line moved = typewriterLine(u"abc", 72, 700);
    moved.units[2].x0 = 60;
    moved.units[2].x1 = 66;
    auto listing = estimator::listingText({moved, typewriterLine(u"xyz", 72, 688)});
    EXPECT_EQ(listing.text, u"c ab\n  xyz");
    EXPECT_EQ(listing.lineIsExact, (std::vector<bool>{false, true}));
}

TEST(ListingText, DroppedAccentFollowsItsLetter) {
    // The acute stands over the "a" (72 + 6 … 84) of "cafe".
    Line line = LineFixture(u"cafe", {72, 697, 24, 12}, 10).baseline(700).monospacedUnits(6).droppedAccent(0x0301, {81, 705}, 10);
    auto listing = estimator::listingText({line});
    EXPECT_EQ(listing.text, u"ca\u0301fe");
    EXPECT_EQ(listing.lineInsertedSpaces[0], std::vector<std::int64_t>{2});
    EXPECT_EQ(listing.lineLengths[0], 5);
    EXPECT_TRUE(listing.lineIsExact[0]);
}

TEST(ListingText, ExtremeCoordinatesDoNotBreakTheRebuild) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Line> lines;
    for (double v : {1e300, -1e300}) {
        Line line = LineFixture(u"abc de", {v, v, 1e300, 12}, 10).baseline(v).withUnits(estimator::FaceClass::text, true);
        line.units[1] = UnitGeometry{-v, v, v, 10, estimator::FaceClass::text, false, true};
        lines.push_back(line);
    }
    Line odd = typewriterLine(u"xyz", 72, 700);
    odd.units[0].x0 = nan;
    odd.units[1].y = inf;
    odd.baseline = nan;
    lines.push_back(odd);
    for (int i = 0; i < 14; ++i) lines.push_back(typewriterLine(u"q = r;", 72 + 1e299 * i, 600 - 12 * i));
    auto listing = estimator::listingText(lines);
    std::size_t visible = 0;
    for (char16_t unit : listing.text) visible += unit != u' ' && unit != u'\n';
    EXPECT_EQ(visible, 2 * 5 + 3 + 14 * 4u);
    EXPECT_EQ(listing.lineOffsets.size(), lines.size());
}

}  // namespace
}  // namespace quillar
