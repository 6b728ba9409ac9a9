#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Quillar/structure/estimator/rows/RowContinuations.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;
using Indices = std::vector<std::size_t>;

constexpr double columnLeft = 72;

// A piece on the row of baseline 700, starting at `left`, in a column that starts at 72.
Line piece(std::u16string text, double left, double width = 20) {
    return LineFixture(std::move(text), {left, 697, width, 12}, 10)
        .baseline(700)
        .withUnits()
        .with([&](Line& line) { line.columnIndent = left - columnLeft; });
}

TEST(RowContinuations, PiecesChainWithinAFontSizeAndAFifth) {
    // The host "a = b" ends at 150; pieces 1.1 and 1.3 sizes further on.
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Indices continuations;
    };
    const Case cases[] = {
        {"1.1 then 1.1 again", {piece(u"a = b", 100, 50), piece(u"+ c", 161), piece(u"(1)", 192)}, {1, 2}},
        {"1.3 ends the chain", {piece(u"a = b", 100, 50), piece(u"+ c", 163), piece(u"(1)", 194)}, {}},
        {"ink order, not list order", {piece(u"a = b", 100, 50), piece(u"(1)", 192), piece(u"+ c", 161)}, {2, 1}},
        {"starts left of the host", {piece(u"a = b", 100, 50), piece(u"wide", 95, 80)}, {}},
        {"off the row", {piece(u"a = b", 100, 50), LineFixture(u"+ c", {155, 677, 20, 12}, 10).baseline(680)}, {}},
    };
    for (const auto& c : cases) {
        Indices candidates{0, 1, 2};
        candidates.resize(c.lines.size());
        EXPECT_EQ(estimator::rowContinuations(0, candidates, c.lines), c.continuations) << c.name;
    }
}

TEST(RowContinuations, TallWordlessLineWithoutBaselineHasNone) {
    std::vector<Line> lines{LineFixture(u"∑", {100, 670, 10, 30}, 10), piece(u"x", 112)};
    lines[1].quad = AnnotationPosition::fromRect({112, 680, 10, 10}, 1);
    EXPECT_TRUE(estimator::rowContinuations(0, {0, 1}, lines).empty());
    lines[0].quad = AnnotationPosition::fromRect({100, 675, 10, 20}, 1);  // 2 font sizes tall: still a row
    EXPECT_EQ(estimator::rowContinuations(0, {0, 1}, lines), (Indices{1}));
}

TEST(RowContinuations, AttachingMarksTailsAndKeepsTheFirstHost) {
    std::vector<Line> lines{piece(u"a = b", 100, 50), piece(u"c + d", 120, 30), piece(u"(1)", 161)};
    std::map<std::size_t, std::size_t> tailMap;
    estimator::attachRowContinuations(0, lines, {0, 2}, true, tailMap, 10);
    EXPECT_TRUE(lines[2].isInlineTail);
    EXPECT_EQ(lines[2].ownerRow, 0);
    EXPECT_EQ(lines[0].ownerRow, 0);

    // A second host reaches the same tail: it stays the first host's, and no owner is written for the second.
    estimator::attachRowContinuations(1, lines, {1, 2}, true, tailMap, 10);
    EXPECT_EQ(tailMap, (std::map<std::size_t, std::size_t>{{2, 0}}));
    EXPECT_TRUE(lines[2].isInlineTail);
    EXPECT_EQ(lines[2].ownerRow, 0);
    EXPECT_FALSE(lines[1].ownerRow);
}

TEST(RowContinuations, StackedOrUnindentedPiecesAreNotTails) {
    std::vector<Line> lines{piece(u"a = b", 60, 15), piece(u"(1)", 76), piece(u"(2)", 97)};
    lines[2].stackedRow = 4;
    std::map<std::size_t, std::size_t> tailMap;
    estimator::attachRowContinuations(0, lines, {0, 1, 2}, false, tailMap, 10);
    EXPECT_FALSE(lines[1].isInlineTail) << "only 0.4 body sizes into its column";
    EXPECT_FALSE(lines[2].isInlineTail) << "part of a stacked row";
    EXPECT_TRUE(tailMap.empty());
}

}  // namespace
}  // namespace quillar
