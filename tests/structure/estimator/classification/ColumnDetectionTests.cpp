#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/ColumnDetection.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::ColumnSpan;
using estimator::Line;
using test::LineFixture;

Line lineAt(std::u16string text, double left, double right, double top) {
    return LineFixture(std::move(text), {left, top - 10, right - left, 10}, 9);
}

std::vector<std::u16string> texts(const std::vector<Line>& lines) {
    std::vector<std::u16string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

// A journal-like page: a full-width title, then two columns of `rows` lines each (x 54–294 and 318–558), a
// full-width caption, and `rows` more lines in each column below it. Lines come in page-text order: each column's
// band top to bottom, left column first.
std::vector<Line> twoColumnPage(int rows = 6) {
    std::vector<Line> lines{lineAt(u"Title", 54, 558, 740)};
    auto band = [&](char16_t tag, double top) {
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < rows; ++row) {
                std::u16string text{tag, column == 0 ? u'L' : u'R', char16_t(u'0' + row)};
                double left = column == 0 ? 54 : 318;
                lines.push_back(lineAt(text, left, left + 240, top - 12 * row));
            }
        }
    };
    band(u'a', 700);
    lines.push_back(lineAt(u"Figure 1: caption", 54, 558, 600));
    band(u'b', 560);
    return lines;
}

TEST(ColumnDetectionTest, SplitNeedsSixLinesAndSixNarrowOnes) {
    std::vector<Line> five;
    for (int i = 0; i < 5; ++i) five.push_back(lineAt(u"x", i % 2 ? 318 : 54, i % 2 ? 558 : 294, 700 - 12 * i));
    EXPECT_EQ(estimator::findColumnSplit(five), std::nullopt);
    auto six = five;
    six.push_back(lineAt(u"wide", 54, 558, 600));
    EXPECT_EQ(estimator::findColumnSplit(six), std::nullopt);
    six.push_back(lineAt(u"x", 318, 558, 590));
    auto split = estimator::findColumnSplit(six);
    ASSERT_TRUE(split);
    EXPECT_DOUBLE_EQ(split->x, (174 + 438) / 2.0);
    EXPECT_DOUBLE_EQ(split->contentWidth, 504);
}

TEST(ColumnDetectionTest, WidestCentreGapCases) {
    struct Case {
        const char* name;
        std::vector<double> centres;
        std::optional<double> boundary;
    };
    // Content 0–500: candidates need a midpoint in 100–400 and a gap of at least 30.
    std::vector<Case> cases{
        {"gap of exactly 0.06 × width", {100, 110, 120, 150, 160, 170}, 135},
        {"just under 0.06 × width", {100, 110, 120, 149.9, 160, 170}, std::nullopt},
        {"equal gaps: the leftmost", {100, 110, 120, 170, 180, 190, 240}, 145},
        {"only two on one side", {100, 110, 200, 210, 220, 230}, std::nullopt},
        {"wide gap outside the middle", {0, 5, 10, 150, 155, 160, 165, 170}, std::nullopt},
        {"one centre", {250}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::widestCentreGap(c.centres, 0, 500), c.boundary) << c.name;
}

TEST(ColumnDetectionTest, PercentileReachAndAlignedWindows) {
    auto spans = [](int n) {
        std::vector<ColumnSpan> out;
        for (int i = 0; i < n; ++i) out.push_back({0, double(100 + i)});
        return out;
    };
    EXPECT_EQ(estimator::percentileReach(spans(3), {0, 3}), 101);
    EXPECT_EQ(estimator::percentileReach(spans(5), {0, 5}), 103);
    EXPECT_EQ(estimator::percentileReach(spans(10), {0, 10}), 107);

    std::vector<ColumnSpan> starts{{10, 50}, {12, 50}, {13, 50}, {14, 60}, {30, 80}};
    EXPECT_EQ(estimator::alignedStartWindows(starts),
              (std::vector<estimator::SpanWindow>{{0, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 5}}));
    auto edge = estimator::columnEdge(starts);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->start, 10);
    EXPECT_EQ(edge->lineCount, 3);
    EXPECT_EQ(estimator::columnEdge({{10, 50}, {12, 50}}), std::nullopt);
}

TEST(ColumnDetectionTest, ThreeColumnsFailByAStrayAlignedGroup) {
    std::vector<Line> lines;
    for (int row = 0; row < 6; ++row)
        for (double left : {50.0, 220.0, 390.0}) lines.push_back(lineAt(u"cell", left, left + 150, 700 - 12 * row));
    auto split = estimator::findColumnSplit(lines);
    ASSERT_TRUE(split);
    auto evidence = estimator::gatherColumnEvidence(lines, split->x, split->contentWidth);
    ASSERT_TRUE(evidence.firstColumn && evidence.secondColumn);
    EXPECT_EQ(evidence.secondColumn->start, 220);
    EXPECT_TRUE(estimator::hasStrayAlignedGroup(evidence.second, evidence.secondColumn->start,
                                                evidence.secondColumn->reach));
    EXPECT_FALSE(estimator::evidenceShowsTwoColumns(evidence));
}

TEST(ColumnDetectionTest, FullWidthPageWithShortPiecesReadsAsOneColumnAndKeepsItsOrder) {
    std::vector<Line> lines;
    for (int row = 0; row < 12; ++row) lines.push_back(lineAt(u"full", 54, 558, 700 - 14 * row));
    for (int row = 0; row < 3; ++row) {
        lines.push_back(lineAt(u"(1)", 90, 110, 695 - 28 * row));
        lines.push_back(lineAt(u"(2)", 500, 520, 695 - 28 * row));
    }
    auto reading = estimator::readPageColumns(lines);
    ASSERT_TRUE(reading.split);
    EXPECT_FALSE(reading.showsTwoColumns);
    EXPECT_TRUE(reading.readsAsOneColumn);
    EXPECT_FALSE(estimator::shouldOrderInColumns(reading, true));
}

TEST(ColumnDetectionTest, DocumentVoteCountsOnlyPagesOfMoreThanFiveLines) {
    std::vector<Line> shortPage(5, lineAt(u"x", 54, 294, 700));
    estimator::ColumnReading two{estimator::ColumnSplit{300, 500}, true, false};
    EXPECT_FALSE(estimator::documentIsTwoColumn({shortPage, shortPage}, {two, two}));
    auto page = twoColumnPage();
    auto reading = estimator::readPageColumns(page);
    EXPECT_TRUE(reading.showsTwoColumns);
    EXPECT_FALSE(estimator::documentIsTwoColumn({page, page, page}, {reading, {}, {}}));
    EXPECT_TRUE(estimator::documentIsTwoColumn({page, shortPage, page}, {reading, {}, {}}));
    // A page without a second column edge is still put in order by the vote, unless it reads as one column.
    estimator::ColumnReading ragged{estimator::ColumnSplit{300, 500}, false, false};
    EXPECT_TRUE(estimator::shouldOrderInColumns(ragged, true));
    EXPECT_FALSE(estimator::shouldOrderInColumns(ragged, false));
    EXPECT_FALSE(estimator::shouldOrderInColumns(estimator::ColumnReading{}, true));
}

TEST(ColumnDetectionTest, OrderReadsEachBandLeftColumnFirstWhateverTheInputOrder) {
    auto page = twoColumnPage(3);
    auto split = estimator::findColumnSplit(page);
    ASSERT_TRUE(split);
    auto ordered = estimator::orderLinesInColumns(page, split->x, split->contentWidth);
    std::vector<std::u16string> expected{u"Title", u"aL0", u"aL1", u"aL2", u"aR0", u"aR1", u"aR2",
                                         u"Figure 1: caption", u"bL0", u"bL1", u"bL2", u"bR0", u"bR1", u"bR2"};
    EXPECT_EQ(texts(ordered), expected);
    std::vector<Line> reversed(page.rbegin(), page.rend());
    EXPECT_EQ(texts(estimator::orderLinesInColumns(reversed, split->x, split->contentWidth)), expected);
}

TEST(ColumnDetectionTest, RowFragmentsGoInReadingDirectionAndACentreOnTheSplitGoesRight) {
    std::vector<Line> band{lineAt(u"value", 200, 260, 700), lineAt(u"label", 60, 100, 701),
                           lineAt(u"on split", 280, 320, 650)};
    std::vector<Line> output;
    estimator::emitColumnBand(band, 300, false, output);
    EXPECT_EQ(texts(output), (std::vector<std::u16string>{u"label", u"value", u"on split"}));
    EXPECT_TRUE(band.empty());

    std::vector<Line> mirrored{lineAt(u"value", 200, 260, 700), lineAt(u"label", 60, 100, 701),
                               lineAt(u"on split", 280, 320, 650)};
    output.clear();
    estimator::emitColumnBand(mirrored, 300, true, output);
    EXPECT_EQ(texts(output), (std::vector<std::u16string>{u"on split", u"value", u"label"}));
}

TEST(ColumnDetectionTest, EquationClusterLinesAndTailsAreNoColumnMaterialButMoveWithTheirBand) {
    auto page = twoColumnPage(3);
    page[2].equationCluster = 1;
    page[5].isInlineTail = true;
    auto split = estimator::findColumnSplit(page);
    ASSERT_TRUE(split);
    auto evidence = estimator::gatherColumnEvidence(page, split->x, split->contentWidth);
    EXPECT_EQ(evidence.first.size() + evidence.second.size(), 10u);
    EXPECT_EQ(evidence.spanning, 2);
    auto ordered = estimator::orderLinesInColumns(page, split->x, split->contentWidth);
    EXPECT_EQ(ordered[2].text, u"aL1");
    EXPECT_EQ(ordered[5].text, u"aR1");
}

TEST(ColumnDetectionTest, UnboundedCoordinatesGoThroughDetectionAndOrder) {
    auto page = twoColumnPage(3);
    page[3].quad.bottomRight.x = 1e300;
    page[4].quad.topLeft.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NO_FATAL_FAILURE(estimator::readPageColumns(page));
    auto ordered = texts(estimator::orderLinesInColumns(page, 300, 500));
    auto original = texts(page);
    std::sort(ordered.begin(), ordered.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(ordered, original);
}

}  // namespace
}  // namespace quillar
