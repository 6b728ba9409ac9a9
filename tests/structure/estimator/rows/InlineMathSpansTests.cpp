#include <gtest/gtest.h>

#include "Quillar/structure/estimator/rows/InlineMathSpans.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;

InlineMathRun mathRun(std::int64_t offset, std::int64_t length, Rect box, std::int64_t pageIndex = 0) {
    return {offset, length, AnnotationPosition::fromRect(box, pageIndex + 1), true};
}

std::pair<InlineMathSpans, LineCropList> spansAndCrops(const std::vector<Line>& lines) {
    return inlineMathAndCrops(lines, HyphenVocabulary{});
}

TEST(InlineMathSpans, SpanGrowsOverTwoSpacesButNotThree) {
    for (std::u16string text : {u"x  y", u"x   y"}) {
        const bool twoSpaces = text.size() == 4;
        // Ten points per unit from x = 0; the run's box reaches over y's glyph.
        Line line = LineFixture(text, {0, 100, 10.0 * double(text.size()), 10}, 10).baseline(102).withUnits(FaceClass::math);
        line.mathRuns.push_back(mathRun(0, 1, {0, 99, 10.0 * double(text.size()), 12}));
        auto [spans, crops] = spansAndCrops({line});
        ASSERT_TRUE(spans);
        ASSERT_EQ(spans->size(), 1u);
        EXPECT_EQ((*spans)[0].utf16Length, twoSpaces ? 4 : 1) << utf8(text);
        if (twoSpaces) {
            EXPECT_EQ((*spans)[0].unitX, (std::vector<double>{0, 10, 10, 30})) << "spaces take the x1 before them";
        }
    }
}

TEST(InlineMathSpans, CoveredSpanIsSuppressedAndTallBoxClamped) {
    Line line = LineFixture(u"aaaa bbbb cccc", {0, 100, 140, 10}, 10);
    line.mathRuns.push_back(mathRun(0, 4, {0, 0, 100, 40}));
    line.mathRuns.push_back(mathRun(10, 4, {10, 10, 10, 10}));
    auto [spans, crops] = spansAndCrops({line});
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 2u);
    EXPECT_FALSE((*spans)[0].suppressed);
    EXPECT_EQ((*spans)[0].quad.rect(), Rect(0, 5, 100, 30)) << "cut to three font sizes about its centre";
    EXPECT_TRUE((*spans)[1].suppressed) << "lies inside the larger box";
    EXPECT_FALSE(crops);

    Line plain = LineFixture(u"no math here", {0, 100, 120, 10}, 10).withUnits();
    auto [none, noCrops] = spansAndCrops({plain});
    EXPECT_FALSE(none);
    EXPECT_FALSE(noCrops) << "no dropped glyph, detached piece or stacked row";
}

TEST(LineCrops, RaisedMarkerAfterLastWordMakesNoCropOnItsPage) {
    Line sentence = LineFixture(u"the method works", {72, 698, 128, 10}, 10).baseline(700);
    for (std::int64_t markerPage : {0, 1}) {
        Line dagger = LineFixture(u"\u2020", {200.5, 702, 4, 6}, 6, markerPage).baseline(703);
        auto [spans, crops] = spansAndCrops({sentence, dagger});
        if (markerPage == 0) {
            EXPECT_FALSE(crops) << "a footnote mark raised after the word";
        } else {
            ASSERT_TRUE(crops) << "on another page the mark is a detached piece";
            ASSERT_EQ(crops->size(), 1u);
            EXPECT_EQ((*crops)[0].detachedScripts, 1);
            EXPECT_EQ((*crops)[0].quad.page, 2);
        }
    }
}

TEST(LineCrops, DetachedSuperscriptInATightMathBoxIsAbsorbed) {
    for (double boxHeight : {12.0, 20.0}) {
        Line line = LineFixture(u"x2 + y", {0, 100, 60, 10}, 10).baseline(102).withUnits();
        line.units[1].y = 106;  // the raised 2
        line.scriptRuns = std::vector<ScriptRun>{{1, 1, ScriptRun::Kind::superscript, false}};
        line.mathRuns.push_back(mathRun(0, 6, {0, 99, 60, boxHeight}));
        auto [spans, crops] = spansAndCrops({line});
        if (boxHeight <= 15) {
            EXPECT_FALSE(crops) << "absorbed by a box no taller than 1.5 font sizes";
        } else {
            ASSERT_TRUE(crops);
            EXPECT_EQ((*crops)[0].detachedScripts, 1);
            EXPECT_FALSE((*spans)[0].unitX) << "a span inside a crop takes no x positions";
        }
    }
}

TEST(LineCrops, CropStartingInsideAWordMovesToTheNextWord) {
    Line first = LineFixture(u"we ran the experi-", {72, 700, 180, 10}, 10).baseline(702).withUnits();
    DroppedGlyph glyph;
    glyph.middle = {400, 690};
    glyph.advance = 5;
    glyph.size = 10;
    glyph.above = 0.9;
    glyph.below = 0.3;
    Line second = LineFixture(u"ments with care", {72, 688, 150, 10}, 10).baseline(690).withUnits().droppedGlyph(glyph);
    const std::vector<Line> lines{first, second};
    const BlockText block(lines, HyphenVocabulary{});
    ASSERT_EQ(block.joined.text, u"we ran the experiments with care");
    auto crops = lineCrops(block, std::nullopt);
    ASSERT_TRUE(crops);
    ASSERT_EQ(crops->size(), 1u);
    EXPECT_EQ((*crops)[0].blockTextOffset, 23) << "starts at \"with\"";
    EXPECT_EQ((*crops)[0].utf16Length, 9);
    EXPECT_EQ((*crops)[0].droppedGlyphs, 1);
    EXPECT_DOUBLE_EQ((*crops)[0].quad.topLeft.x, 132) << "the box starts at the word's first glyph";
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
