#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/rows/EquationClusters.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::Line;
using test::LineFixture;
using Clusters = std::vector<std::optional<std::int64_t>>;

// A column from 72 to 522; lines numbered at the right reach 510.
const estimator::EquationColumn column{72, 450, 0.06 * 792, 10, {}};

LineFixture lineAt(std::u16string text, double left, double right, double bottom) {
    return LineFixture(std::move(text), {left, bottom, right - left, 12}, 10).baseline(bottom + 3);
}

Clusters clustersOf(const std::vector<Line>& lines) {
    Clusters out;
    for (const auto& line : lines) out.push_back(line.equationCluster);
    return out;
}

std::vector<std::size_t> all(const std::vector<Line>& lines) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < lines.size(); ++i) indices.push_back(i);
    return indices;
}

TEST(EquationClusters, LowestInk) {
    Line line = lineAt(u"x", 100, 110, 690);  // baseline 693
    EXPECT_DOUBLE_EQ(estimator::lowestInk(line), 690);
    line.quad = AnnotationPosition::fromRect({100, 680, 10, 20}, 1);
    EXPECT_DOUBLE_EQ(estimator::lowestInk(line), 683) << "no lower than a font size under the baseline";
    auto glyph = [](double above, double below) {
        estimator::DroppedGlyph g;
        g.middle = {105, 688};
        g.size = 10;
        g.above = above;
        g.below = below;
        return g;
    };
    auto descender = glyph(0.2, 0.8), flat = glyph(0.9, 0.5);
    line.droppedGlyphs = {descender};
    EXPECT_DOUBLE_EQ(estimator::lowestInk(line), 680);
    line.droppedGlyphs = {flat};
    EXPECT_DOUBLE_EQ(estimator::lowestInk(line), 683) << "0.3 of the size below: 685";
}

TEST(EquationClusters, WhichLinesFormACluster) {
    auto mathFace = [](Line line) {
        for (std::size_t i = 0; i < line.units.size(); ++i)
            if (line.units[i].size > 0) line.units[i].face = FaceClass::math;
        return line;
    };
    auto mathFonts = [](Line& line) { line.mathFontRatio = 0.6; };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        bool cluster;
    };
    const Case cases[] = {
        {"numbered formula", {lineAt(u"x = a + b (1)", 150, 510, 400)}, true},
        {"a lone label at the right", {lineAt(u"(4)", 490, 510, 400)}, true},
        {"a lone label mid-column", {lineAt(u"(4)", 300, 320, 400)}, false},
        {"a numbered sentence", {lineAt(u"this is the reference text (4)", 150, 510, 400)}, false},
        {"math-face units", {mathFace(LineFixture(u"xy = ab + cd", {150, 400, 100, 12}, 10).withUnits())}, true},
        {"letters only", {lineAt(u"a b c d e f", 150, 250, 400)}, false},
        {"five characters", {lineAt(u"x=a+b", 150, 250, 400)}, false},
        {"symbols and a relation", {lineAt(u"x ≤ a + b", 150, 250, 400), lineAt(u"+ c", 160, 250, 386)}, true},
        // Refused even when set in math fonts.
        {"a settings list", {lineAt(u"a=1 b=2", 150, 250, 400).with(mathFonts), lineAt(u"c=3", 150, 250, 386).with(mathFonts)}, false},
        {"mostly math fonts", {lineAt(u"which reads as words", 150, 250, 400).with(mathFonts)}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::isEquationCluster(all(c.lines), c.lines, column), c.cluster) << c.name;
}

TEST(EquationClusters, TwoNumberedFormulasGiveConsecutiveClusters) {
    // The middle line is nearer the first number and joins its cluster.
    std::vector<Line> lines{lineAt(u"x = a + b (1)", 150, 510, 400), lineAt(u"+ c + d", 160, 250, 386),
                            lineAt(u"y = e + f (2)", 150, 510, 350), lineAt(u"not a member", 100, 200, 300)};
    estimator::OpenEquationCluster cluster{{0, 1, 2}, 350, 350};
    std::int64_t counter = 4;
    estimator::commitEquationCluster(cluster, lines, counter, {}, column);
    EXPECT_EQ(clustersOf(lines), (Clusters{5, 5, 6, std::nullopt}));
    EXPECT_EQ(counter, 6);
    EXPECT_TRUE(cluster.members.empty());
    EXPECT_TRUE(std::isinf(cluster.clusterBottom) && std::isinf(cluster.clusterLowest));

    cluster = {{}, 12, 13};
    estimator::commitEquationCluster(cluster, lines, counter, {}, column);
    EXPECT_EQ(counter, 6);
    EXPECT_TRUE(std::isinf(cluster.clusterBottom) && std::isinf(cluster.clusterLowest));
}

TEST(EquationClusters, SideLinesAndWordlessTailsJoin) {
    // The widest member spans 150–350 around middle 406.
    std::vector<Line> lines{
        lineAt(u"x ≤ a + b + c + d", 150, 350, 400),
        lineAt(u"(7)", 360, 380, 402).inlineTail(),                          // beside it, word-less: joins
        lineAt(u"(8)", 140, 148, 400).inlineTail(),                          // left of the members: stays
        lineAt(u"where value", 360, 420, 402).inlineTail(),                  // has a word: stays
        lineAt(u"(9)", 360, 380, 420).inlineTail(),                          // 20 points off: stays
        lineAt(u"side", 400, 420, 380).with([](Line& l) { l.baseline = 403.5; }),  // shares the baseline
        lineAt(u"label", 400, 420, 420),                                     // neither
    };
    estimator::EquationClusterNeighbours neighbours{{5}, {6}, {1, 2, 3, 4}};
    std::int64_t counter = 0;
    estimator::commitWholeCluster({0}, lines, counter, neighbours, column);
    EXPECT_EQ(clustersOf(lines), (Clusters{1, 1, std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt}));
    EXPECT_FALSE(lines[1].isInlineTail);
    EXPECT_TRUE(lines[2].isInlineTail);
}

}  // namespace
}  // namespace quillar
