#include <gtest/gtest.h>

#include <limits>

#include "Quillar/structure/legacy/ShippedStructure11/classification/ColumnIndents.h"
#include "Quillar/structure/legacy/ShippedStructure11/rows/DisplayEquationRuns.h"
#include "tests/structure/legacy/LegacyLineFixture.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using test::makeLine;

Line withMathRatio(Line line, double ratio) {
    line.mathFontRatio = ratio;
    return line;
}

TEST(LegacyEquationRuns, WhichRunsAreEquations) {
    // A column from x = 100 to 500; "near the right limit" is from x = 452 on.
    struct Case {
        const char* name;
        std::vector<Line> run;
        bool isEquation;
    } cases[] = {
        {"settings list, whatever its fonts",
         {withMathRatio(makeLine("a=1", 200, 700, 230, 690), 1), withMathRatio(makeLine("b=2", 200, 686, 230, 676), 1),
          withMathRatio(makeLine("c=3", 200, 672, 230, 662), 1)},
         false},
        {"plain words numbered near the right limit",
         {makeLine("which we then write as (12)", 200, 700, 460, 690)}, true},
        {"the same number far from the limit", {makeLine("which we then write as (12)", 200, 700, 400, 690)}, false},
        {"relations and signs without words", {makeLine("α = β + γ + δ", 200, 700, 300, 690)}, true},
        {"under six characters", {withMathRatio(makeLine("α=β+γ", 200, 700, 260, 690), 1)}, false},
        {"math fonts without a relation", {withMathRatio(makeLine("f g h i j k", 200, 700, 300, 690), 0.6)}, true},
        {"words between the signs", {makeLine("where x = y + z holds for every value", 200, 700, 400, 690)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isDisplayEquationRun(c.run, 500, 400), c.isEquation) << c.name;
}

TEST(LegacyEquationRuns, TwoNumberedEquationsInOneRunBecomeTwoClusters) {
    std::vector<Line> lines{
        makeLine("x = a + b", 200, 700, 300, 690),     // 0: nearer the first number
        makeLine("(1)", 470, 698, 490, 688),           // 1
        makeLine("+ c + d", 200, 684, 300, 674),       // 2: 14 from (1), 24 from (2)
        makeLine("y = e + f", 200, 660, 300, 650),     // 3
        makeLine("(2)", 470, 660, 490, 650),           // 4
        makeLine("z", 320, 701, 330, 691),             // 5: a same-row piece beside the first equation
        makeLine("∀x", 340, 655, 360, 645),            // 6: an inline tail beside the second
        makeLine("for all values", 340, 657, 420, 647),  // 7: a tail with a word
    };
    lines[6].isInlineTail = lines[7].isInlineTail = true;
    EquationColumn column{{5}, {0, 1, 2, 3, 4, 5, 6, 7}, 500, 400};
    std::vector<std::size_t> run{0, 1, 2, 3, 4};
    double lastBottom = 650;
    std::int64_t counter = 4;
    flushEquationRun(run, lastBottom, lines, counter, column);

    EXPECT_EQ(counter, 6);
    EXPECT_TRUE(run.empty());
    EXPECT_EQ(lastBottom, std::numeric_limits<double>::infinity());
    const std::optional<std::int64_t> expected[] = {5, 5, 5, 6, 6, 5, 6, std::nullopt};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].equationCluster, expected[i]) << i;
    EXPECT_FALSE(lines[6].isInlineTail);
    EXPECT_TRUE(lines[7].isInlineTail);

    std::vector<std::size_t> empty;
    flushEquationRun(empty, lastBottom, lines, counter, column);
    EXPECT_EQ(counter, 6);
}

// One column from x = 72 to 540 with body text at the column edge and formulas indented by 128 points; the second
// formula starts `gap` points below the first one's bottom.
std::vector<Line> columnPage(double gap) {
    auto prose = [](double top) { return makeLine("Body text of the paper reads along here", 72, top, 540, top - 10); };
    const double secondTop = 570 - gap;
    return {
        prose(700),
        prose(686),
        prose(672),
        withMathRatio(makeLine("x = a + b", 200, 640, 320, 630), 0.8),
        withMathRatio(makeLine("y = c + d", 200, 625, 320, 615), 0.8),
        makeLine("(1)", 520, 633, 535, 623),
        prose(600),
        makeLine("z = e + f + g", 200, 580, 320, 570),
        makeLine("w = g + h + i", 200, secondTop, 320, secondTop - 10),
        makeLine("text continues on this row", 72, 500, 300, 490),
        makeLine("(a,b)", 320, 499, 360, 491),
    };
}

TEST(LegacyColumnIndents, IndentsTailsAndEquationRunsOfAColumn) {
    std::vector<Line> lines = columnPage(25);  // more than 2.2 body sizes
    std::int64_t counter = 0;
    markIndentsAndEquations(lines, counter, 10);

    EXPECT_EQ(lines[3].columnIndent, 128);
    EXPECT_EQ(lines[5].columnIndent, 448);
    EXPECT_EQ(lines[0].columnIndent, 0);
    const std::optional<std::int64_t> expected[] = {std::nullopt, std::nullopt, std::nullopt, 1, 1, 1,
                                                    std::nullopt, 2,            3,            std::nullopt,
                                                    std::nullopt};
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].equationCluster, expected[i]) << i;
    EXPECT_TRUE(lines[10].isInlineTail);  // beside a prose line starting to its left
    EXPECT_FALSE(lines[3].isInlineTail);
    EXPECT_EQ(counter, 3);

    // A closer second formula joins the first one's run; the counter runs on from the page before.
    std::vector<Line> next = columnPage(15);
    markIndentsAndEquations(next, counter, 10);
    EXPECT_EQ(next[3].equationCluster, 4);
    EXPECT_EQ(next[7].equationCluster, 5);
    EXPECT_EQ(next[8].equationCluster, 5);
}

TEST(LegacyColumnIndents, PagesThatChangeNothing) {
    auto formula = [](double left, double top) {
        return withMathRatio(makeLine("x = a + b", left, top, left + 20, top - 10), 0.9);
    };
    auto wide = [](double left, double right, double top) {
        return makeLine("Body text of the paper", left, top, right, top - 10);
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
    } cases[] = {
        {"two lines", {wide(72, 540, 700), formula(200, 680)}},
        {"a span of 100 points", {wide(72, 172, 700), wide(72, 172, 686), wide(72, 172, 672), formula(120, 650)}},
        {"no left edge shared by three wide lines",
         {wide(72, 540, 700), wide(90, 540, 686), wide(110, 540, 672), formula(200, 650)}},
        // Column starts at 102 and 162: the first column ends at 150, 48 points wide.
        {"a column of 60 points or less",
         {wide(102, 165, 700), wide(102, 165, 686), wide(102, 165, 672), formula(130, 650), wide(162, 300, 700),
          wide(162, 300, 686), wide(162, 300, 672)}},
    };
    for (const auto& c : cases) {
        std::vector<Line> lines = c.lines;
        std::int64_t counter = 0;
        markIndentsAndEquations(lines, counter, 10);
        EXPECT_EQ(counter, 0) << c.name;
        for (const auto& line : lines) {
            EXPECT_EQ(line.columnIndent, 0) << c.name;
            EXPECT_FALSE(line.equationCluster) << c.name;
        }
    }
    EXPECT_EQ(columnStarts(cases[3].lines), (std::vector<double>{102, 162}));
}

TEST(LegacyColumnIndents, HugeAndMissingCoordinatesStayDefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Line> lines{makeLine("a", 1e300, 700, 2e300, 690), makeLine("b", 1e300, 686, 2e300, 676),
                            makeLine("c", 1e300, 672, 2e300, 662), makeLine("d", nan, 650, nan, 640)};
    EXPECT_EQ(columnStarts(lines), (std::vector<double>{3e12}));
    std::int64_t counter = 0;
    markIndentsAndEquations(lines, counter, 10);
    EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
