#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/RuledUnderscores.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::UnitGeometry;

// "a b" or "ab" at size 10 on baseline 700: a from 100 to 105, b from 109 to 114.
estimator::Line identifier(const std::u16string& text, char16_t left = u'a') {
    estimator::Line line = test::LineFixture(text, {100, 697, 14, 10}, 10).baseline(700).withUnits();
    line.text[0] = left;
    line.units[0] = {100, 105, 700, 10, estimator::FaceClass::italic, false, true};
    line.units.back() = {109, 114, 700, 10, estimator::FaceClass::italic};
    if (text.size() == 3) line.units[1] = {};
    return line;
}

const Rect underscore(105.5, 699.8, 3, 0.4);

TEST(RuledUnderscores, ASpaceBecomesTheUnderscore) {
    std::vector<estimator::Line> lines{identifier(u"a b")};
    estimator::applyRuledUnderscores(lines, {underscore});
    EXPECT_EQ(lines[0].text, u"a_b");
    EXPECT_EQ(lines[0].legacyText, u"a b");
    EXPECT_EQ(lines[0].units[1], (UnitGeometry{105.5, 108.5, 700, 10, estimator::FaceClass::italic, false, true}));
    EXPECT_TRUE(lines[0].droppedGlyphs.empty());
}

TEST(RuledUnderscores, WithoutASpaceTheLineGainsADroppedGlyph) {
    std::vector<estimator::Line> lines{identifier(u"ab")};
    estimator::applyRuledUnderscores(lines, {underscore});
    EXPECT_EQ(lines[0].text, u"ab");
    ASSERT_EQ(lines[0].droppedGlyphs.size(), 1u);
    const auto& glyph = lines[0].droppedGlyphs[0];
    EXPECT_EQ(glyph.middle, (Point{107, 700}));
    EXPECT_EQ(glyph.advance, 3);
    EXPECT_EQ(glyph.size, 10);
    EXPECT_FALSE(glyph.symbol);
}

TEST(RuledUnderscores, RulesThatAreNoUnderscores) {
    struct Case {
        const char* name;
        estimator::Line line;
        Rect rule;
    };
    estimator::Line underlined = identifier(u"a b");
    underlined.units[1] = {105, 109, 700, 10, estimator::FaceClass::italic};  // a glyph over the rule's middle
    estimator::Line spread = identifier(u"a b");
    spread.units[2] = {113.5, 118.5, 700, 10, estimator::FaceClass::italic};
    const Case cases[] = {
        {"an underline", underlined, underscore},
        {"wider than three quarters of the letter", spread, Rect(105.2, 699.8, 8, 0.4)},
        {"beside a comma", identifier(u", b", u','), underscore},
        {"beside a bracket", identifier(u") b", u')'), underscore},
        {"far below the baseline", identifier(u"a b"), Rect(105.5, 696, 3, 0.4)},
        {"beyond the line", identifier(u"a b"), Rect(130, 699.8, 3, 0.4)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(estimator::findRuledUnderscores({c.line}, {c.rule}).empty()) << c.name;
    }
    estimator::Line withoutBaseline = identifier(u"a b");
    withoutBaseline.baseline.reset();
    EXPECT_TRUE(estimator::findRuledUnderscores({withoutBaseline}, {underscore}).empty());
}

TEST(RuledUnderscores, TheFirstLineTakesTheRule) {
    auto found = estimator::findRuledUnderscores({identifier(u"a b"), identifier(u"a b")}, {underscore});
    EXPECT_EQ(found, (std::vector<estimator::RuledUnderscore>{{0, 1, underscore}}));
}

}  // namespace
}  // namespace quillar
