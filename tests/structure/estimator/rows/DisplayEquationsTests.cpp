#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/rows/DisplayEquations.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::Line;
using test::LineFixture;

// A column from 72 to 522 on a 792-point page with body size 10.
const estimator::EquationColumn column{72, 450, 0.06 * 792, 10, {}};

LineFixture lineAt(std::u16string text, double left, double width, double bottom) {
    return LineFixture(std::move(text), {left, bottom, width, 12}, 10).baseline(bottom + 3);
}

TEST(DisplayEquations, PageNumberLines) {
    struct Case {
        std::u16string text;
        double bottom;
        double pageBottom;
        bool pageNumber;
    };
    const Case cases[] = {
        {u"12", 30, 0, true},       {u"12", 770, 0, true},   {u"12", 400, 0, false},
        {u"12345", 30, 0, false},   {u"iv", 30, 0, false},   {u"", 30, 0, true},
        {u"١٢", 30, 0, true},       // Arabic-Indic numerals are numerals
        {u"12", 130, 100, true},    // the media box starts at 100: still the foot of the page
        {u"12", 30, -200, false},   // and here 230 above its foot
    };
    for (const auto& c : cases) {
        Line line = LineFixture(c.text, {300, c.bottom, 12, 10}, 10).page(792, c.pageBottom);
        EXPECT_EQ(estimator::isPageNumberLine(line), c.pageNumber) << utf8(c.text) << " at " << c.bottom;
    }
}

TEST(DisplayEquations, MathMaterial) {
    EXPECT_FALSE(estimator::hasMathMaterial(lineAt(u"x = y + 1", 100, 80, 400))) << "ASCII operators do not count";
    EXPECT_TRUE(estimator::hasMathMaterial(lineAt(u"x ≤ y", 100, 80, 400)));
    EXPECT_TRUE(estimator::hasMathMaterial(lineAt(u"x \uE000 y", 100, 80, 400)));
    EXPECT_TRUE(estimator::hasMathMaterial(LineFixture(u"x y", {100, 400, 30, 12}, 10).withUnits().unitFace(0, FaceClass::math)));
    EXPECT_TRUE(estimator::hasMathMaterial(LineFixture(u"x y", {100, 400, 30, 12}, 10).scriptRun({0, 1})));
    EXPECT_TRUE(estimator::hasMathMaterial(LineFixture(u"x y", {100, 400, 30, 12}, 10).droppedGlyph({})));
    EXPECT_FALSE(estimator::hasMathMaterial(LineFixture(u"x y", {100, 400, 30, 12}, 10).with([](Line& l) {
        l.scriptRuns.emplace();
    }))) << "an empty list of script runs";
}

TEST(DisplayEquations, EquationNumberRange) {
    struct Case {
        std::u16string text;
        std::optional<TextRange> range;
    };
    const Case cases[] = {
        {u"x = y (3)", TextRange{6, 3}},
        {u"f(3) = (3)", TextRange{7, 3}},   // the attached f(3) is ignored
        {u"(1) and (2)", std::nullopt},     // the standalone (1) names another number
        {u"(4)", TextRange{0, 3}},
        {u"a = b ( 2.1 ) ", TextRange{6, 8}},
        {u"see (3) and then (3)", std::nullopt},    // a standalone label elsewhere, even with the same number
        {u"see x (3) and y (3)", TextRange{16, 3}},  // labels after a single letter and a space attach
        {u"x_i (2) = y (2)", TextRange{12, 3}},
        {u"where (2) = y (3)", std::nullopt},        // a word and a space do not
        {u"x = y (1234)", std::nullopt},
        {u"x = y(3)", std::nullopt},                 // glued, and no gap in the glyphs
    };
    for (const auto& c : cases) {
        Line line = LineFixture(c.text, {100, 400, 10 * double(c.text.size()), 12}, 10).withUnits();
        EXPECT_EQ(estimator::equationNumberRange(line), c.range) << utf8(c.text);
    }
}

TEST(DisplayEquations, GluedLabelSetApartByAGap) {
    // "x=y(3)" where the "(" starts a full font size after the "y".
    auto line = [](double open) {
        Line l = LineFixture(u"x=y(3)", {100, 400, 60, 12}, 10).withUnits();
        for (std::size_t i = 3; i < 6; ++i) {
            l.units[i].x0 = open + 10 * double(i - 3);
            l.units[i].x1 = l.units[i].x0 + 10;
        }
        return l;
    };
    EXPECT_EQ(estimator::equationNumberRange(line(140)), (TextRange{3, 3}));
    EXPECT_EQ(estimator::equationNumberRange(line(139)), std::nullopt);  // y ends at 130: 9 points is no gap
    Line withoutGlyphs = line(140);
    withoutGlyphs.units.clear();
    EXPECT_EQ(estimator::equationNumberRange(withoutGlyphs), std::nullopt);
}

TEST(DisplayEquations, DisplayEquationLines) {
    struct Case {
        const char* name;
        Line line;
        bool equation;
    };
    auto spans = column;
    spans.algorithmSpans = {{390, 420}};
    const Case cases[] = {
        {"indented formula", lineAt(u"E = mc^2", 92, 100, 400), true},
        {"barely indented", lineAt(u"E = mc^2", 86, 100, 400), false},
        {"too wide", lineAt(u"E = mc^2", 92, 410, 400), false},
        {"in the top margin band", lineAt(u"E = mc^2", 92, 100, 740), false},
        {"in the bottom margin band", lineAt(u"E = mc^2", 92, 100, 40), false},
        // A media box that starts at y = 500: bands are measured from its lower edge.
        {"mid-page of a shifted page", lineAt(u"E = mc^2", 92, 100, 900).page(792, 500), true},
        {"top band of a shifted page", lineAt(u"E = mc^2", 92, 100, 1240).page(792, 500), false},
        {"a sentence", lineAt(u"which holds for every value here", 92, 200, 400), false},
        {"two words and math", lineAt(u"where α denotes", 92, 100, 400), true},
        {"two words, math and a full stop", lineAt(u"where α denotes.", 92, 100, 400), false},
        {"two words without math", lineAt(u"where x denotes", 92, 100, 400), false},
        {"numbered at the right", lineAt(u"which gives the sum x = y (3)", 150, 372, 400), true},
        {"numbered after many words", lineAt(u"which gives their total value x = y (3)", 150, 372, 400), false},
        {"a heading", lineAt(u"3.2 Results", 92, 100, 400), false},
        {"a caption", lineAt(u"Figure 2", 92, 100, 400), false},
        {"a stacked row", lineAt(u"E = mc^2", 92, 100, 400).with([](Line& l) { l.stackedRow = 1; }), false},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::isDisplayEquationLine(c.line, column), c.equation) << c.name;
    EXPECT_FALSE(estimator::isDisplayEquationLine(lineAt(u"E = mc^2", 92, 100, 400), spans)) << "in an algorithm";
}

TEST(DisplayEquations, MiddleLineNeedsANumberedLineBelow) {
    // An equation line above, the three-word line, a numbered equation line below, each 18 points apart.
    std::vector<Line> lines{lineAt(u"a = b", 110, 100, 436), lineAt(u"≤ each term plus x", 110, 150, 418),
                            lineAt(u"= c (2)", 110, 400, 400)};
    std::vector<std::size_t> columnLines{0, 1, 2};
    EXPECT_FALSE(estimator::isDisplayEquationLine(lines[1], column));
    EXPECT_TRUE(estimator::isDisplayEquationMiddleLine(1, columnLines, lines, column));

    auto without = [&](std::size_t index, auto edit) {
        auto changed = lines;
        edit(changed[index]);
        return estimator::isDisplayEquationMiddleLine(1, columnLines, changed, column);
    };
    EXPECT_FALSE(without(2, [](Line& l) { l.text = u"= c"; })) << "lower line unnumbered";
    EXPECT_FALSE(without(0, [](Line& l) { l.text = u"which holds here"; })) << "no equation line above";
    EXPECT_FALSE(without(1, [](Line& l) { l.text = u"Each term plus ≤ x"; })) << "opens a sentence";
    EXPECT_FALSE(without(1, [](Line& l) { l.text = u"≤ each term plus xy"; })) << "ends with a word";
    EXPECT_FALSE(without(1, [](Line& l) { l.text = u"≤ each term plus x."; })) << "ends a sentence";
    EXPECT_FALSE(without(2, [](Line& l) {
        l.quad = AnnotationPosition::fromRect({110, 370, 400, 12}, 1);
    })) << "numbered line too far below";
}

}  // namespace
}  // namespace quillar
