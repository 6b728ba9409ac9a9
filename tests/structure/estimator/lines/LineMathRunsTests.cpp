#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/LineMathRuns.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using estimator::UnitGeometry;
using Spans = std::vector<TextRange>;

constexpr FaceClass U = FaceClass::unknown, T = FaceClass::text, I = FaceClass::italic, R = FaceClass::mathRoman,
                    M = FaceClass::math;

struct SpanCase {
    const char* name;
    std::u16string text;
    std::vector<FaceClass> faces;
    Spans expected;
    std::vector<std::size_t> smallUnits = {};
    bool tightAll = false;  // tight and wide given (every unit tight, none wide), as with glyph geometry
};

TEST(LineMathRuns, SpanFinding) {
    const SpanCase cases[] = {
        {"a private-use character alone", u"\uE000", {U}, {{0, 1}}},
        {"one math letter", u"x", {M}, {}},
        {"x = 2: a bridge, then the number beside the operator", u"x = 2", {M, U, M, U, U}, {{0, 5}}},
        {"f(x): the bracket group joins but one seed is not enough", u"f(x)", {M, T, I, T}, {}, {}, true},
        {"an italic word of four letters stays out", u"x=yabcd", {M, M, M, I, I, I, I}, {{0, 3}}, {}, true},
        {"three italic letters may join", u"x=yabc", {M, M, M, I, I, I}, {{0, 6}}, {}, true},
        {"four items are never bridged", u"x ++ y", {M, U, U, U, U, M}, {}},
        {"three are", u"x + y", {M, U, U, U, M}, {{0, 5}}},
        {"a function name bridges", u"x sin y", {M, U, R, R, R, U, M}, {{0, 7}}},
        {"another word does not", u"x and y", {M, U, R, R, R, U, M}, {}},
        {"a trailing upright opener goes", u"x=y(", {M, M, M, U}, {{0, 3}}, {3}},
        {"a leading upright closer goes", u")x=y", {U, M, M, M}, {{1, 3}}, {0}},
        {"a high surrogate at the end takes its low half", u"a=\U0001D465", {M, M, M, U}, {{0, 4}}},
        {"a decimal separator in a math face is no seed", u"3.5", {U, M, U}, {}},
        {"spans never overlap", u"x=y z=w", {M, M, M, U, M, M, M}, {{0, 7}}},
        {"far apart, two spans", u"x=y and z=w", {M, M, M, U, T, T, T, U, M, M, M}, {{0, 3}, {8, 3}}},
    };
    for (const auto& c : cases) {
        std::vector<bool> small(c.text.size(), false);
        for (auto i : c.smallUnits) small[i] = true;
        std::optional<std::vector<bool>> tight, wide;
        if (c.tightAll) {
            tight = std::vector<bool>(c.text.size(), true);
            (*tight)[0] = false;
            wide = std::vector<bool>(c.text.size(), false);
        }
        EXPECT_EQ(estimator::mathSpans(c.text, c.faces, small, tight, wide), c.expected) << c.name;
    }
}

TEST(LineMathRuns, WideGapsStopGrowth) {
    std::u16string text = u"x=y";
    std::vector<FaceClass> faces{M, M, M};
    std::vector<bool> small(3, false);
    std::vector<bool> wide{false, false, true};
    EXPECT_EQ(estimator::mathSpans(text, faces, small, std::vector<bool>(3, false), wide), (Spans{{0, 2}}));
    // Arrays of another length give nothing.
    EXPECT_EQ(estimator::mathSpans(text, {M, M}, small, std::nullopt, std::nullopt), Spans{});
    EXPECT_EQ(estimator::mathSpans(text, faces, small, std::vector<bool>(2, false), std::nullopt), Spans{});
    EXPECT_EQ(estimator::mathSpans(u"", {}, {}, std::nullopt, std::nullopt), Spans{});
}

TEST(LineMathRuns, GlyphBox) {
    std::vector<UnitGeometry> units{{100, 105, 700, 10, M}, {}, {112, 118, 700.1, 10, M}, {124, 129, 700, 5, T}};
    auto box = estimator::glyphBox(units, 0, 4, 10);
    ASSERT_TRUE(box);
    // Baseline 700 from the two full-size glyphs; 0.9 and 0.3 of the size above and below it.
    EXPECT_DOUBLE_EQ(box->minX(), 100);
    EXPECT_DOUBLE_EQ(box->maxX(), 129);
    EXPECT_DOUBLE_EQ(box->minY(), 697);
    EXPECT_DOUBLE_EQ(box->maxY(), 709);
    EXPECT_FALSE(estimator::glyphBox(units, 1, 1, 10)) << "no sized unit";
    EXPECT_FALSE(estimator::glyphBox(units, 2, 3, 10)) << "beyond the units";
    EXPECT_FALSE(estimator::glyphBox(units, 0, 1, 0)) << "no font size";
    std::vector<UnitGeometry> point{{50, 50, 700, 10, M}};
    EXPECT_FALSE(estimator::glyphBox(point, 0, 1, 10)) << "no width";
}

// A page of one line: every unit in `font` (an index into fonts), 6 points apart, 12 high.
platform::PDFPageAttributedText page(std::u16string text, std::vector<std::int32_t> fontOfUnit = {},
                                     std::vector<platform::PDFPageFont> fonts = {{"CMR10", 10, false}}) {
    platform::PDFPageAttributedText result;
    result.text.characters = text;
    for (std::size_t i = 0; i < text.size(); ++i) result.text.characterBounds.push_back(Rect(100 + 6.0 * double(i), 697, 5, 12));
    result.fonts = std::move(fonts);
    result.fontOfUnit = fontOfUnit.empty() ? std::vector<std::int32_t>(text.size(), 0) : std::move(fontOfUnit);
    return result;
}

TEST(LineMathRuns, RunsFromGlyphGeometry) {
    auto attributed = page(u"x = 2");
    std::vector<UnitGeometry> units{{100, 105, 700, 10, M}, {}, {112, 118, 700, 10, M}, {}, {124, 129, 700, 10, R}};
    auto runs = estimator::lineMathRuns(attributed, 0, 4, 3, units, std::nullopt, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].textOffset, 0);
    EXPECT_EQ(runs[0].utf16Length, 5);
    EXPECT_TRUE(runs[0].boxFromGlyphs);
    EXPECT_EQ(runs[0].quad, (AnnotationPosition{{100, 709}, {129, 697}, 4}));
}

TEST(LineMathRuns, RadicalSignsHangWhenTheBoxIsMeasured) {
    // A large radical sign set low: the box stands on the radicand's baseline, not on the sign's.
    auto attributed = page(u"√x");
    std::vector<UnitGeometry> units{{100, 108, 690, 12, M}, {108, 113, 700, 10, M}};
    auto runs = estimator::lineMathRuns(attributed, 0, 1, 0, units, std::nullopt, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].quad, (AnnotationPosition{{100, 709}, {113, 697}, 1}));
}

TEST(LineMathRuns, RunsFromFontsAndCharacterBounds) {
    // No glyph geometry: the math font marks x and "=", boxes come from the character bounds.
    auto attributed = page(u"a: x = 2", {0, 0, 0, 1, 0, 1, 0, 0}, {{"CMR10", 10, false}, {"CMMI10", 10, false}});
    auto runs = estimator::lineMathRuns(attributed, 0, 7, 0, {}, std::nullopt, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].textOffset, 3);
    EXPECT_EQ(runs[0].utf16Length, 5);
    EXPECT_FALSE(runs[0].boxFromGlyphs);
    EXPECT_EQ(runs[0].quad, (AnnotationPosition{{118, 709}, {147, 697}, 1}));

    // The same line as marks read from the characters, over a range that starts inside the page text.
    auto longer = page(u"zz x = 2");
    std::vector<FaceClass> marks{M, U, M, U, U};
    auto marked = estimator::lineMathRuns(longer, 3, 7, 0, {}, marks, 10);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].textOffset, 0);
    EXPECT_EQ(marked[0].quad, (AnnotationPosition{{118, 709}, {147, 697}, 1}));
}

TEST(LineMathRuns, TallSelectionsAreCutAroundTheirMiddle) {
    auto attributed = page(u"\uE000");
    attributed.text.characterBounds[0] = Rect(50, 100, 10, 60);
    auto runs = estimator::lineMathRuns(attributed, 0, 0, 0, {}, std::nullopt, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].quad, (AnnotationPosition{{50, 145}, {60, 115}, 1}));

    // A span without bounds is left out.
    attributed.text.characterBounds[0] = Rect::null();
    EXPECT_TRUE(estimator::lineMathRuns(attributed, 0, 0, 0, {}, std::nullopt, 10).empty());
}

TEST(LineMathRuns, SmallFontsAndRanges) {
    // A 7-point digit beside a math letter counts as small: x² is a formula (one seed and a small digit).
    auto attributed = page(u"x2", {1, 0}, {{"CMR7", 7, false}, {"CMMI10", 10, false}});
    auto runs = estimator::lineMathRuns(attributed, 0, 1, 0, {}, std::nullopt, 10);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].utf16Length, 2);
    EXPECT_TRUE(estimator::lineMathRuns(attributed, 1, 0, 0, {}, std::nullopt, 10).empty());
    EXPECT_TRUE(estimator::lineMathRuns(attributed, 0, 5, 0, {}, std::nullopt, 10).empty());
}

}  // namespace
}  // namespace quillar
