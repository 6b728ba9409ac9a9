#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;

TEST(EstimatorRecords, NewLineHoldsStartValues) {
    estimator::Line line;
    EXPECT_FALSE(line.equationCluster || line.stackedRow || line.ownerRow || line.verbatimRun || line.furniture);
    EXPECT_FALSE(line.legacyText || line.baseline || line.scriptRuns);
    EXPECT_EQ(line.columnIndent, 0);
    EXPECT_EQ(line.columnWidth, 0);
    EXPECT_FALSE(line.isInlineTail);
    EXPECT_FALSE(line.sideways);
    EXPECT_TRUE(line.insertedSpaces.empty() && line.droppedGlyphs.empty() && line.mathRuns.empty());
    EXPECT_TRUE(line.unitsLineUp()) << "no text, no units";
}

TEST(EstimatorRecords, RawValues) {
    using Kind = estimator::ScriptRun::Kind;
    using Rule = estimator::PipelineDiagnostics::DroppedLine::Rule;
    for (auto kind : {Kind::superscript, Kind::subscript, Kind::fragment})
        EXPECT_EQ(enumFromRawValue(std::type_identity<Kind>{}, rawValue(kind)), kind);
    EXPECT_EQ(rawValue(Kind::superscript), "sup");
    EXPECT_EQ(rawValue(Kind::fragment), "fragment");
    EXPECT_EQ(rawValue(Rule::shadowLayer), "shadowLayer");
    EXPECT_EQ(enumFromRawValue(std::type_identity<Rule>{}, "inPlaceTwin"), Rule::inPlaceTwin);
    for (std::string_view unknown : {"", "Sup", "superscript", "twin"}) {
        EXPECT_FALSE(enumFromRawValue(std::type_identity<Kind>{}, unknown)) << unknown;
        EXPECT_FALSE(enumFromRawValue(std::type_identity<Rule>{}, unknown)) << unknown;
    }
    EXPECT_EQ(estimator::faceClassFromRawValue(0), estimator::FaceClass::unknown);
    EXPECT_EQ(estimator::faceClassFromRawValue(4), estimator::FaceClass::math);
    EXPECT_FALSE(estimator::faceClassFromRawValue(5));
    EXPECT_FALSE(estimator::faceClassFromRawValue(-1));
    EXPECT_EQ(TexMathCodes::markFromRawValue(54), TexMathCodes::Mark::negationSlash);
    EXPECT_EQ(TexMathCodes::markFromRawValue(55), TexMathCodes::Mark::mapstoBar);
    EXPECT_FALSE(TexMathCodes::markFromRawValue(56));
}

TEST(EstimatorRecords, ZeroSignDoesNotChangeEqualityOrHash) {
    estimator::InlineMathRun a{3, 2, {{0.0, 10}, {5, 0.0}, 1}, true};
    estimator::InlineMathRun b{3, 2, {{-0.0, 10}, {5, -0.0}, 1}, true};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<estimator::InlineMathRun>{}(a), std::hash<estimator::InlineMathRun>{}(b));
    b.boxFromGlyphs = false;
    EXPECT_NE(a, b);

    estimator::DroppedGlyph glyph{{0.0, 1}, 2, 10, 0.9, 0.3, false, 0, u"≠", TexMathCodes::Mark::negationSlash};
    auto negated = glyph;
    negated.middle.x = -0.0;
    EXPECT_EQ(glyph, negated);
    EXPECT_EQ(std::hash<estimator::DroppedGlyph>{}(glyph), std::hash<estimator::DroppedGlyph>{}(negated));
    negated.composes = TexMathCodes::Mark::mapstoBar;
    EXPECT_NE(glyph, negated);
}

TEST(EstimatorRecords, DroppedLinesCompareTextsByCanonicalEquivalence) {
    using DroppedLine = estimator::PipelineDiagnostics::DroppedLine;
    DroppedLine composed{2, DroppedLine::Rule::shadowLayer, "caf\u00e9"};
    DroppedLine decomposed{2, DroppedLine::Rule::shadowLayer, "cafe\u0301"};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(std::hash<DroppedLine>{}(composed), std::hash<DroppedLine>{}(decomposed));
    decomposed.rule = DroppedLine::Rule::inPlaceTwin;
    EXPECT_NE(composed, decomposed);
}

TEST(EstimatorRecords, Rounding) {
    struct Case {
        double value, hundredths, halfPoint;
    };
    for (auto c : {Case{1.005, 1.0, 1.0}, Case{2.125, 2.13, 2.0}, Case{10.25, 10.25, 10.5}, Case{-10.25, -10.25, -10.5},
                   Case{9.74, 9.74, 9.5}, Case{-0.004, -0.0, -0.0}}) {
        EXPECT_DOUBLE_EQ(estimator::roundedToHundredths(c.value), c.hundredths) << c.value;
        EXPECT_DOUBLE_EQ(estimator::roundedToHalfPoint(c.value), c.halfPoint) << c.value;
    }
    EXPECT_TRUE(std::isinf(estimator::roundedToHalfPoint(std::numeric_limits<double>::infinity())));

    auto quad = estimator::roundedQuad(Rect(10.004, 20.006, 5, 2), 2);
    EXPECT_EQ(quad, (AnnotationPosition{{10.0, 22.01}, {15.0, 20.01}, 3}));
}

TEST(EstimatorRecords, NearestIntegerIsBoundedForAnyInput) {
    struct Case {
        double value;
        std::int64_t expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (auto c : {Case{2.5, 3}, Case{-2.5, -3}, Case{2.4999, 2}, Case{-0.4, 0}, Case{nan, 0}, Case{inf, 1'000'000'000'000},
                   Case{-inf, -1'000'000'000'000}, Case{1e300, 1'000'000'000'000}})
        EXPECT_EQ(estimator::nearestInteger(c.value), c.expected) << c.value;
    EXPECT_FALSE(estimator::exceedsPageLineLimit(5'000));
    EXPECT_TRUE(estimator::exceedsPageLineLimit(5'001));
}

TEST(EstimatorRecords, MonospacedLines) {
    estimator::UnitGeometry mono{0, 5, 0, 10, estimator::FaceClass::text, false, true};
    estimator::UnitGeometry proportional{0, 5, 0, 10, estimator::FaceClass::text, false, false};
    estimator::UnitGeometry empty;
    empty.mono = true;  // no glyph: does not count, whatever its flags
    estimator::Line line;
    EXPECT_FALSE(estimator::isMonospaced(line));
    line.units = {empty, empty};
    EXPECT_FALSE(estimator::isMonospaced(line)) << "needs a unit with a glyph";
    line.units = {mono, proportional, empty};
    EXPECT_TRUE(estimator::isMonospaced(line)) << "half is enough";
    line.units = {mono, proportional, proportional, empty};
    EXPECT_FALSE(estimator::isMonospaced(line));
}

TEST(EstimatorRecords, BandsMeasureFromTheMediaBoxFoot) {
    // A running head and a page number on a 792-point page, then the same page with its media box moved up by 100.
    for (double shift : {0.0, 100.0}) {
        estimator::Line head, number, body;
        for (auto* line : {&head, &number, &body}) {
            line->pageHeight = 792;
            line->pageBottom = shift;
        }
        head.quad = {{72, 770 + shift}, {300, 760 + shift}, 1};
        number.quad = {{300, 40 + shift}, {310, 30 + shift}, 1};
        body.quad = {{72, 400 + shift}, {500, 390 + shift}, 1};
        const double band = estimator::marginBandFraction;
        EXPECT_TRUE(estimator::isInTopBand(head, band)) << shift;
        EXPECT_FALSE(estimator::isInBottomBand(head, band)) << shift;
        EXPECT_TRUE(estimator::isInBottomBand(number, band)) << shift;
        EXPECT_FALSE(estimator::isInTopBand(number, band)) << shift;
        EXPECT_FALSE(estimator::isInTopBand(body, band) || estimator::isInBottomBand(body, band)) << shift;
        EXPECT_DOUBLE_EQ(estimator::heightOnPage(number, number.bottom()), 30);
    }
}

}  // namespace
}  // namespace quillar
