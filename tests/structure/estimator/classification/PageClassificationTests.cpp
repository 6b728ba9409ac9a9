#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/classification/PageClassification.h"
#include "Quillar/structure/estimator/classification/PageLineOrder.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;

constexpr double body = 10;
const std::u16string prose = u"plain running prose of the column with several words";

// A line whose box runs from `left` to `right`, `top` down 10 points, baseline 2 above its bottom.
LineFixture lineAt(std::u16string text, double left, double right, double top, double size = body) {
    return std::move(LineFixture(std::move(text), {left, top - size, right - left, size}, size)
                         .baseline(top - size + 2)
                         .withUnits());
}

// Three wide prose lines at the column start 54 (x 54–294) low on the page, so that the page has its column.
std::vector<Line> columnWithProse() {
    std::vector<Line> lines;
    for (int row = 0; row < 3; ++row) lines.push_back(lineAt(prose, 54, 294, 300 - 12 * row));
    return lines;
}

TEST(PageClassificationTest, SmallOrNarrowPagesAreLeftAsTheyWere) {
    std::vector<Line> two{lineAt(prose, 54, 294, 700), lineAt(prose, 54, 294, 688)};
    std::int64_t counter = 0;
    auto before = two;
    estimator::classifyPageLines(two, counter, body);
    EXPECT_EQ(two, before);
    std::vector<Line> narrow{lineAt(prose, 54, 154, 700), lineAt(prose, 54, 154, 688), lineAt(prose, 54, 154, 676)};
    before = narrow;
    estimator::classifyPageLines(narrow, counter, body);
    EXPECT_EQ(narrow, before);
    EXPECT_EQ(counter, 0);

    std::vector<Line> crowded(estimator::pageLineLimit + 1, lineAt(prose, 54, 294, 700));
    EXPECT_FALSE(estimator::classifyPageLines(crowded, counter, body));
    EXPECT_EQ(crowded[0].columnWidth, 0);
}

TEST(PageClassificationTest, ColumnStartsAndTheColumnOfALine) {
    std::vector<Line> lines;
    for (int row = 0; row < 3; ++row) {
        lines.push_back(lineAt(prose, 54, 294, 700 - 12 * row));
        lines.push_back(lineAt(prose, 318, 558, 700 - 12 * row));
    }
    auto starts = estimator::findColumnStarts(lines, 504);
    EXPECT_EQ(starts, (std::vector<double>{54, 318}));
    // A second start a quarter of the text width on collapses into the first.
    lines.pop_back();
    for (int row = 0; row < 3; ++row) lines.push_back(lineAt(prose, 180, 420, 600 - 12 * row));
    EXPECT_EQ(estimator::findColumnStarts(lines, 504), (std::vector<double>{54}));
    // Two wide lines make no start.
    EXPECT_EQ(estimator::findColumnStarts({lines[0], lines[2]}, 504), std::vector<double>{});

    struct Case {
        double left, column;
    };
    for (auto c : {Case{316, 318}, Case{314, 54}, Case{50, 54}, Case{54, 54}, Case{600, 318}})
        EXPECT_EQ(estimator::columnStartOfLine(lineAt(u"x", c.left, c.left + 20, 500), {54, 318}), c.column)
            << c.left;
}

TEST(PageClassificationTest, LinesGetTheirColumnIndentAndWidth) {
    std::vector<Line> lines;
    for (int row = 0; row < 3; ++row) {
        lines.push_back(lineAt(prose, 54, 294, 700 - 12 * row));
        lines.push_back(lineAt(prose, 318, 558, 700 - 12 * row));
    }
    lines.push_back(lineAt(prose, 70, 294, 600));
    std::int64_t counter = 0;
    estimator::classifyPageLines(lines, counter, body);
    EXPECT_EQ(lines[0].columnIndent, 0);
    EXPECT_EQ(lines[1].columnIndent, 0);
    EXPECT_EQ(lines[6].columnIndent, 16);
    // Right edges on the 3-point grid: 294 is key 98, so 295.5.
    EXPECT_DOUBLE_EQ(lines[0].columnWidth, 295.5 - 54);
    EXPECT_DOUBLE_EQ(lines[1].columnWidth, 558 + 1.5 - 318);
}

TEST(PageClassificationTest, TwoAlgorithmsInOneSpanGetTheirOwnRunNumbers) {
    auto lines = columnWithProse();
    std::vector<std::u16string> algorithm{u"Algorithm 1 Search", u"1: x := 0", u"2: while x do", u"3: end while",
                                          u"Algorithm 2 Sort",   u"1: y := 1", u"2: for i do",   u"3: end for"};
    for (std::size_t i = 0; i < algorithm.size(); ++i)
        lines.push_back(lineAt(algorithm[i], 54, 200, 700 - 12 * double(i)));
    std::int64_t counter = 0;
    estimator::classifyPageLines(lines, counter, body);
    for (std::size_t i : {4, 5, 6}) EXPECT_EQ(lines[i].verbatimRun, -1001) << utf8(lines[i].text);
    for (std::size_t i : {8, 9, 10}) EXPECT_EQ(lines[i].verbatimRun, -1002) << utf8(lines[i].text);
    EXPECT_EQ(lines[3].verbatimRun, std::nullopt);
    EXPECT_EQ(lines[0].verbatimRun, std::nullopt);
}

TEST(PageClassificationTest, AColonLineContinuesTheRowAboveButHostsNoTail) {
    for (std::u16string opener : {u"where:", u"where"}) {
        auto lines = columnWithProse();
        lines.push_back(lineAt(u"the result of the computation is given", 54, 294, 700));
        lines.push_back(lineAt(opener, 54, 84, 688));
        lines.push_back(lineAt(u"x ∈ X", 90, 120, 688));
        std::int64_t counter = 0;
        estimator::classifyPageLines(lines, counter, body);
        EXPECT_EQ(lines[5].isInlineTail, opener == u"where") << utf8(opener);
    }
}

TEST(PageClassificationTest, RowsThatContinueOneAnotherAreFoundWhateverOrderTheLinesComeIn) {
    // Each one-word line continues the row above only once that row is a host, down a chain of five.
    for (bool bottomUp : {false, true}) {
        auto lines = columnWithProse();
        lines.push_back(lineAt(u"opening words", 54, 120, 700));
        for (int row = 1; row <= 5; ++row) lines.push_back(lineAt(u"word", 54, 74, 700 - 12.0 * row));
        lines.push_back(lineAt(u"x ∈ X", 84, 110, 640));
        if (bottomUp) std::reverse(lines.begin(), lines.end());
        std::int64_t counter = 0;
        estimator::classifyPageLines(lines, counter, body);
        auto piece = std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.text == u"x ∈ X"; });
        EXPECT_TRUE(piece->isInlineTail) << (bottomUp ? "bottom up" : "top down");
    }
}

TEST(PageClassificationTest, ASuperscriptRightOfTheRowBecomesAnOwnedTailAnOverlappingOneDoesNot) {
    auto lines = columnWithProse();
    // The host's box ends 7 points over its baseline (500), so the raised piece lies outside its row band.
    lines.push_back(LineFixture(u"energy equals mass times speed", {54, 498, 196, 9}, body).baseline(500).withUnits());
    lines.push_back(LineFixture(u"2", {252, 504, 6, 8}, 7).baseline(505).withUnits());
    lines.push_back(LineFixture(u"3", {200, 504, 6, 8}, 7).baseline(505).withUnits());
    std::int64_t counter = 0;
    estimator::classifyPageLines(lines, counter, body);
    EXPECT_TRUE(lines[4].isInlineTail);
    EXPECT_EQ(lines[4].ownerRow, 3);
    EXPECT_EQ(lines[3].ownerRow, 3);
    EXPECT_FALSE(lines[5].isInlineTail);
    EXPECT_EQ(lines[5].ownerRow, std::nullopt);

    auto ordered = estimator::attachInlineTails(lines);
    EXPECT_EQ(ordered[3].text, u"energy equals mass times speed");
    EXPECT_EQ(ordered[4].text, u"2");
}

TEST(PageClassificationTest, ANumberedDisplayInPiecesBecomesOneEquationWithALabelLine) {
    auto lines = columnWithProse();
    lines.push_back(lineAt(prose, 54, 294, 506));
    lines.push_back(lineAt(u"f(x)", 54, 80, 496));
    lines.push_back(lineAt(u"∑ a b", 120, 170, 496));
    lines.push_back(lineAt(u"(3)", 282, 294, 496));
    std::int64_t counter = 0;
    estimator::classifyPageLines(lines, counter, body);
    EXPECT_FALSE(lines[5].isInlineTail);
    EXPECT_FALSE(lines[6].isInlineTail);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(lines[5].equationCluster, 1);
    EXPECT_EQ(lines[6].equationCluster, 1);
}

TEST(PageClassificationTest, UnboundedCoordinatesAreClampedNotUndefined) {
    auto lines = columnWithProse();
    lines.push_back(lineAt(prose, 54, 294, 700));
    lines.push_back(lineAt(u"far", 1e300, 1e300, 690));
    lines.push_back(lineAt(u"x", 60, 80, 680).unit(0, {std::numeric_limits<double>::quiet_NaN(), 70, 672, 10}));
    lines.push_back(lineAt(u"y", -1e300, 80, 670).unit(0, {std::numeric_limits<double>::infinity(), 70, 662, 10}));
    std::int64_t counter = 0;
    estimator::classifyPageLines(lines, counter, body);
    auto ordered = estimator::gatherEquationClusters(estimator::attachInlineTails(lines));
    EXPECT_EQ(ordered.size(), lines.size());
    // Ordinary lines keep their keys: the prose column still measures from 54 to 295.5.
    EXPECT_EQ(estimator::columnRightEdge(54, columnWithProse(), {54, 294, 47.52, {54}}), 295.5);
}

}  // namespace
}  // namespace quillar
