#include <gtest/gtest.h>

#include <vector>

#include "Quillar/structure/estimator/lines/StackedScripts.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;
using test::LineFixture;

// A head "x" on baseline 700 at size 10, and small pieces set at x = 106 at a given baseline.
Line head(std::u16string text = u"x", double left = 100) {
    return LineFixture(text, {left, 697, 6 * double(text.size()), 12}, 10).baseline(700).withUnits();
}
Line piece(std::u16string text, double baseline, double size, double left = 106) {
    return LineFixture(text, {left, baseline - 2, 4, size}, size).baseline(baseline).withUnits();
}

TEST(StackedScripts, TextOnTheBaselineIsNotDisplaced) {
    auto result = estimator::measureStackedScripts(head(u"the value"), {piece(u"of", 700, 10, 160)}, true);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(result.boxes.empty());
}

TEST(StackedScripts, IndexUnderExponentIsAStack) {
    // A small 2 raised 0.4 L and a small i lowered 0.3 L at the same x pair up into one accepted run.
    std::vector<Line> tails{piece(u"2", 704, 6), piece(u"i", 697, 6)};
    for (bool mode : {true, false}) {
        auto result = estimator::measureStackedScripts(head(), tails, mode);
        EXPECT_EQ(result.count, 2) << mode;
        ASSERT_EQ(result.boxes.size(), 2u);
        EXPECT_EQ(result.boxes[0], Rect(106, 704 - 6 * 0.3, 4, 6 * 1.2));
    }
}

TEST(StackedScripts, LoneScriptsCountOnlyAfterMathOutsideStackedRowMode) {
    struct Case {
        const char* name;
        Line head;
        Line tail;
        std::int64_t stackedRowMode, plainMode;
    };
    const Case cases[] = {
        // A small unpaired superscript becomes a gap in either mode.
        {"small superscript", head(), piece(u"2", 704, 6), 0, 0},
        // A full-size raised unit is off: accepted only outside stacked-row mode, after math-like text.
        {"raised after closing bracket", head(u"(a)"), piece(u"2", 705, 10, 120), 0, 1},
        {"raised after a letter", head(u"ab"), piece(u"2", 705, 10, 120), 0, 0},
        {"raised prime stays on", head(u"(a)"), piece(u"′", 705, 10, 120), 0, 0},
        // A raised word is refused: it has words.
        {"raised word", head(u"(a)"), piece(u"text", 705, 10, 120), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimator::measureStackedScripts(c.head, {c.tail}, true).count, c.stackedRowMode) << c.name;
        EXPECT_EQ(estimator::measureStackedScripts(c.head, {c.tail}, false).count, c.plainMode) << c.name;
    }
}

TEST(StackedScripts, UnmappedGlyphsAndFarTails) {
    // A private-use glyph 0.5 L below the baseline is a piece on its own.
    auto result = estimator::measureStackedScripts(head(), {piece(u"\uE001", 695, 10)}, true);
    EXPECT_EQ(result.count, 1);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0], Rect(106, 692, 4, 12));

    // A tail with visible text 1.3 L away belongs to another row: nothing at all, the stack included.
    std::vector<Line> tails{piece(u"2", 704, 6), piece(u"i", 697, 6), piece(u"k", 713, 10)};
    result = estimator::measureStackedScripts(head(), tails, true);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(result.boxes.empty());
    // One that holds only a private-use glyph does not refuse, and is itself a piece.
    tails.back() = piece(u"\uE002", 713, 10);
    EXPECT_EQ(estimator::measureStackedScripts(head(), tails, true).count, 3);
}

TEST(StackedScripts, HeadWithoutBaselineOrUnitsGivesNothing) {
    std::vector<Line> tails{piece(u"2", 704, 6), piece(u"i", 697, 6)};
    Line noBaseline = LineFixture(u"x", {100, 697, 6, 12}, 10).withUnits();
    Line noUnits = LineFixture(u"x", {100, 697, 6, 12}, 10).baseline(700);
    EXPECT_EQ(estimator::measureStackedScripts(noBaseline, tails, true), estimator::StackedScripts{});
    EXPECT_EQ(estimator::measureStackedScripts(noUnits, tails, true), estimator::StackedScripts{});
}

TEST(StackedScripts, MathLikeUnits) {
    using estimator::Place;
    using estimator::Unit;
    auto unit = [](std::optional<std::u16string> c, estimator::FaceClass face = estimator::FaceClass::text) {
        return Unit{Place::on, std::move(c), estimator::UnitGeometry{0, 1, 0, 10, face}, Rect::null()};
    };
    std::vector<Unit> units{unit(u"7"), unit(u"="), unit(u"]"), unit(u"a"), unit(u"a", estimator::FaceClass::math),
                            unit(std::nullopt), unit(std::nullopt, estimator::FaceClass::mathRoman)};
    std::vector<bool> expected{true, true, true, false, true, false, true};
    for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(estimator::isMathLikeUnit(i, units), expected[i]) << i;
    EXPECT_FALSE(estimator::isMathLikeUnit(units.size(), units));
}

}  // namespace
}  // namespace quillar
