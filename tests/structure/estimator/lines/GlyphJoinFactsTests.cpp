#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/GlyphJoinFacts.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;

TEST(GlyphJoinFacts, FaceClassOfFontNames) {
    struct Case {
        std::string name;
        FaceClass face;
    };
    const Case cases[] = {
        {"CMBX10", FaceClass::italic},  // bold counts as a style
        {"CMR10", FaceClass::mathRoman},
        {"CMMI10", FaceClass::math},
        {"ABCDEF+CMSY10", FaceClass::math},
        {"CMTI10", FaceClass::italic},
        {"Times-Italic", FaceClass::italic},
        {"LMRoman10-Regular", FaceClass::mathRoman},
        {"Inter_wght2BC0000", FaceClass::italic},  // 700.0
        {"Inter_wght2580000", FaceClass::italic},  // 600.0 exactly
        {"Inter_wght1900000", FaceClass::text},    // 400.0
        {"Inter_wghtZ", FaceClass::text},          // no digit
        {"Inter_wght" + std::string(40, 'F'), FaceClass::italic},         // forty digits saturate
        {"Inter_wght" + std::string(30, '0') + "190", FaceClass::text},  // leading zeros count for nothing
        {"Helvetica", FaceClass::text},
    };
    for (const auto& c : cases) EXPECT_EQ(estimator::faceClass(c.name), c.face) << c.name;
}

TEST(GlyphJoinFacts, TheBodyFontIsText) {
    using F = FaceClass;
    // A paper set in CMR10: every TeX roman font becomes text.
    EXPECT_EQ(estimator::faceClasses({"CMR10", "CMMI10", "CMR7", "CMBX12"}, {900, 300, 20, 40}),
              (std::vector<F>{F::text, F::math, F::text, F::italic}));
    // A body font whose name holds a style is text all the same, and so is its other copy.
    EXPECT_EQ(estimator::faceClasses({"Foo-Italic", "CMR10", "Foo-Italic"}, {500, 100, 1}),
              (std::vector<F>{F::text, F::mathRoman, F::text}));
    // Math fonts never make the body; without counts the rules alone decide.
    EXPECT_EQ(estimator::faceClasses({"CMMI10", "CMR10"}, {900, 10}), (std::vector<F>{F::math, F::text}));
    EXPECT_EQ(estimator::faceClasses({"CMMI10"}, {900}), (std::vector<F>{F::math}));
    EXPECT_EQ(estimator::faceClasses({"CMR10", "CMBX10"}, {}), (std::vector<F>{F::mathRoman, F::italic}));
}

PageGlyph glyph(double x, double y, int font, int code = 0, double size = 10) {
    PageGlyph g;
    g.origin = {x, y};
    g.baseline = {1, 0};
    g.advance = 6;
    g.size = size;
    g.font = font;
    g.code = code;
    return g;
}

// "ab" at 100 and 106 on baseline 700, then two glyphs the text left out: code 54 of a symbol font and of an
// italic one.
PageGlyphJoin joinOfTwoLetters() {
    PageGlyphJoin join(PageGlyphInventory{}, u"", {});
    join.isReliable = true;
    join.inventory.fonts = {"CMR10", "CMSY10", "CMMI10"};
    join.inventory.fontExtents = {{0.7, 0.2}, {0.8, 0.9}, {0.7, 0.2}};
    join.inventory.fixedPitchFonts = {false, false, false};
    join.inventory.glyphs = {glyph(100, 700, 0, 'a'), glyph(106, 703, 0, 'b', 6), glyph(112, 700, 1, 54),
                             glyph(118, 700, 2, 54), glyph(124, 700, 1, 0)};
    join.glyphOfCharacter = {0, 1};
    join.dropped = {2, 3, 4};
    return join;
}

TEST(GlyphJoinFacts, DroppedGlyphsBaselinesAndScriptRuns) {
    auto join = joinOfTwoLetters();
    estimator::Line line = test::LineFixture(u"ab", {100, 698, 40, 12}, 10);
    std::vector<estimator::Line> lines{line};
    estimator::applyGlyphJoin(lines, join);
    const auto& dropped = lines[0].droppedGlyphs;
    ASSERT_EQ(dropped.size(), 3u);
    // Code 54 of the symbol font is a negation slash to lay over the next symbol, and no symbol of its own.
    EXPECT_EQ(dropped[0].middle, (Point{115, 700}));
    EXPECT_EQ(dropped[0].above, 0.8);
    EXPECT_EQ(dropped[0].below, 0.9);
    EXPECT_EQ(dropped[0].composes, TexMathCodes::Mark::negationSlash);
    EXPECT_FALSE(dropped[0].symbol);
    // The same code of the italic font composes nothing.
    EXPECT_FALSE(dropped[1].composes);
    EXPECT_EQ(dropped[1].symbol, u"6");  // old-style six
    EXPECT_EQ(dropped[2].symbol, u"\u2212");
    EXPECT_EQ(lines[0].baseline, 700);
    // The b is set small and raised: a superscript from the glyphs.
    ASSERT_TRUE(lines[0].scriptRuns);
    EXPECT_EQ(*lines[0].scriptRuns,
              (std::vector<estimator::ScriptRun>{{1, 1, estimator::ScriptRun::Kind::superscript, true}}));

    // Script runs the line already has are kept; an unreliable join changes nothing.
    estimator::Line withRuns = line;
    withRuns.scriptRuns = std::vector<estimator::ScriptRun>{};
    std::vector<estimator::Line> kept{withRuns};
    estimator::applyGlyphJoin(kept, join);
    EXPECT_EQ(kept[0].scriptRuns, std::vector<estimator::ScriptRun>{});
    join.isReliable = false;
    std::vector<estimator::Line> untouched{line};
    estimator::applyGlyphJoin(untouched, join);
    EXPECT_EQ(untouched[0], line);
}

TEST(GlyphJoinFacts, MathBoxesGrowOverDroppedGlyphs) {
    estimator::Line line = test::LineFixture(u"x y", {100, 697, 30, 12}, 10);
    line.mathRuns = {{0, 1, {{100.004, 709}, {106, 697}, 1}, true}, {2, 1, {{200.004, 709}, {206, 697}, 1}, true},
                     {0, 3, {{100.004, 709}, {130, 697}, 1}, false}};
    estimator::Line without = line;
    estimator::widenMathRuns(without);
    EXPECT_EQ(without, line) << "no dropped glyphs: boxes stay as they are";

    estimator::DroppedGlyph minus;
    minus.middle = {110, 700};
    minus.advance = 6;
    line.droppedGlyphs = {minus};
    estimator::widenMathRuns(line);
    EXPECT_EQ(line.mathRuns[0].quad, (AnnotationPosition{{100, 709}, {113, 697}, 1}));
    EXPECT_EQ(line.mathRuns[1].quad, (AnnotationPosition{{200, 709}, {206, 697}, 1})) << "rounded, not widened";
    EXPECT_EQ(line.mathRuns[2].quad.topLeft.x, 100.004) << "boxes from the page text stay";
}

TEST(GlyphJoinFacts, PageFaceClassesCountJoinedCharacters) {
    auto join = joinOfTwoLetters();
    EXPECT_EQ(estimator::pageFaceClasses(join), (std::vector<FaceClass>{FaceClass::text, FaceClass::math, FaceClass::math}));
    join.isReliable = false;
    EXPECT_TRUE(estimator::pageFaceClasses(join).empty());
}

}  // namespace
}  // namespace quillar
