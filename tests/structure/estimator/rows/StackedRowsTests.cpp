#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/rows/StackedRows.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;

Line words(std::u16string text, double left, double width, double baseline = 700, double size = 10) {
    return LineFixture(std::move(text), {left, baseline - 3, width, size * 1.2}, size).baseline(baseline).withUnits();
}
Line script(std::u16string text, double left, double baseline, double size = 7) {
    return LineFixture(std::move(text), {left, baseline - 2, 4, size}, size).baseline(baseline).withUnits();
}

// "value equals" with an exponent 0.4 sizes above and an index `indexDrop` sizes below, both at x = 182.
std::vector<Line> formulaRow(double indexDrop = 0.3) {
    return {words(u"value equals", 100, 80), script(u"2", 182, 704), script(u"i", 182, 700 - 10 * indexDrop)};
}

std::vector<std::optional<std::int64_t>> rows(const std::vector<Line>& lines) {
    std::vector<std::optional<std::int64_t>> out;
    for (const auto& line : lines) out.push_back(line.stackedRow);
    return out;
}
using Rows = std::vector<std::optional<std::int64_t>>;

TEST(StackedRows, ScriptRowsJoinTheirOwner) {
    auto lines = formulaRow();
    std::int64_t counter = 0;
    EXPECT_TRUE(estimator::groupStackedRows(lines, counter));
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(rows(lines), (Rows{1, 1, 1}));
    EXPECT_FALSE(lines[0].isInlineTail);
    EXPECT_TRUE(lines[1].isInlineTail);
    EXPECT_TRUE(lines[2].isInlineTail);

    // Numbers keep rising across pages: the next page's first row follows the last one.
    auto nextPage = formulaRow();
    estimator::groupStackedRows(nextPage, counter);
    EXPECT_EQ(rows(nextPage), (Rows{2, 2, 2}));
}

TEST(StackedRows, GroupReachesThroughRowFragments) {
    // The scripts stand left of a word-less fragment "x", which stands left of the owner: they are reached only
    // once "x" has joined, and "x", the leftmost piece of the row, becomes the head.
    std::vector<Line> lines{words(u"value equals", 200, 80), script(u"2", 176, 704), script(u"i", 176, 697),
                            words(u"x", 188, 6)};
    std::int64_t counter = 0;
    estimator::groupStackedRows(lines, counter);
    EXPECT_EQ(rows(lines), (Rows{1, 1, 1, 1}));
    EXPECT_FALSE(lines[3].isInlineTail);
    EXPECT_TRUE(lines[0].isInlineTail);

    lines[3] = words(u"x", 186, 3);  // ends 14 points before the owner: out of reach, and the scripts with it
    counter = 0;
    estimator::groupStackedRows(lines, counter);
    EXPECT_EQ(counter, 0);
}

TEST(StackedRows, GroupsThatAreRefused) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
    };
    auto listing = formulaRow();
    listing[0].verbatimRun = 3;
    const Case cases[] = {
        {"every line has words", {words(u"The results are clear", 100, 120), words(u"more words here", 100, 80, 686)}},
        // 1.0 size below the owner is no script row: the exponent alone does not stack.
        {"index a full size below", formulaRow(1.0)},
        // "where" and "x" hold one word between them.
        {"one word in the row",
         {words(u"where", 100, 30), words(u"x", 140, 6), script(u"2", 147, 704), script(u"i", 147, 697)}},
        // The only script row is an unpaired index; the rest is full-size text on the baseline.
        {"aligned full-size tails", {words(u"value equals", 100, 80), words(u"there", 185, 30), script(u"3", 216, 697)}},
        {"owner inside a listing", listing},
    };
    for (const auto& c : cases) {
        auto lines = c.lines;
        std::int64_t counter = 5;
        EXPECT_TRUE(estimator::groupStackedRows(lines, counter)) << c.name;
        EXPECT_EQ(counter, 5) << c.name;
        EXPECT_EQ(rows(lines), Rows(lines.size())) << c.name;
        for (const auto& line : lines) EXPECT_FALSE(line.isInlineTail) << c.name;
    }
}

TEST(StackedRows, ScriptUnderInkOfTheRowStaysOut) {
    // The row's own glyphs run across the scripts' place, so neither is a script row of this row, and the owner
    // alone makes no group.
    auto lines = formulaRow();
    lines[0] = words(u"value equals more", 100, 120);
    lines[2] = script(u"i", 150, 697);
    lines[1] = script(u"2", 150, 704);
    std::int64_t counter = 0;
    estimator::groupStackedRows(lines, counter);
    EXPECT_EQ(counter, 0);
}

TEST(StackedRows, PageOverTheLineLimitIsLeftAlone) {
    auto lines = formulaRow();
    lines.resize(estimator::pageLineLimit + 1, words(u"filler text", 100, 60, 400));
    std::int64_t counter = 2;
    EXPECT_FALSE(estimator::groupStackedRows(lines, counter));
    EXPECT_EQ(counter, 2);
    EXPECT_FALSE(lines[0].stackedRow);
}

}  // namespace
}  // namespace quillar
