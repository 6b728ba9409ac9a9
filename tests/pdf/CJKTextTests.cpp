#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CJKText.h"

using namespace quillar;
using platform::Rect;

TEST(CJKText, ScalarClasses) {
    struct Case {
        char32_t scalar;
        bool cjk, punctuation, nonCJKLetterOrNumber;
    };
    const std::vector<Case> cases = {
        {U'漢', true, false, false},    {U'か', true, false, false},  {U'한', true, false, false},
        {0x3000, false, false, false},  {0x31C0, false, false, false}, {0x3001, true, true, false},
        {0xFF0C, true, true, false},    {0xFF10, true, false, false},  {0x20000, true, false, false},
        {0x323AF, true, false, false},  {0x323B0, false, false, false}, {U'a', false, false, true},
        {U'7', false, false, true},     {U'Ж', false, false, true},     {0x2163, false, false, true},  // Roman numeral four
        {U'-', false, false, false},    {U' ', false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CJKText::isCJK(c.scalar), c.cjk) << std::hex << uint32_t(c.scalar);
        EXPECT_EQ(CJKText::isCJKPunctuation(c.scalar), c.punctuation) << std::hex << uint32_t(c.scalar);
        EXPECT_EQ(CJKText::isNonCJKLetterOrNumber(c.scalar), c.nonCJKLetterOrNumber) << std::hex << uint32_t(c.scalar);
    }
}

TEST(CJKText, RemovingSpacesBetweenCJK) {
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"漢 字", u"漢字"},
        {u"漢 \u3000 字", u"漢字"},
        {u"漢 a", u"漢 a"},
        {u"漢 3", u"漢 3"},
        {u"漢 (", u"漢("},
        {u") 漢", u")漢"},
        {u"\uFF0C a", u"\uFF0C a"},
        {u" 漢 字 ", u" 漢字 "},
        {u"! ?", u"! ?"},
        {u"word\u3000word", u"word\u3000word"},
        {u"漢\t字", u"漢\t字"},
        {u"😀 漢 字 𠀀", u"😀 漢字𠀀"},
        {u"", u""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(CJKText::removingSpacesBetweenCJK(input), expected) << utf8(input);
        EXPECT_EQ(CJKText::removingSpacesBetweenCJK(utf8(input)), utf8(expected)) << utf8(input);
    }
}

TEST(CJKText, AlignedVariantDropsSpacesBetweenTouchingGlyphs) {
    const std::u16string text = u"ab cd";
    // Glyphs 10 high; "b" ends at 20 and "c" starts at 21: 1 apart, under 15% of 10.
    const CJKText::GlyphRects touching = {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect(20, 0, 1, 10),
                                          Rect(21, 0, 10, 10), Rect(31, 0, 10, 10)};
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(text, touching), u"abcd");

    auto apart = touching;
    apart[3] = Rect(25, 0, 10, 10);
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(text, apart), u"ab cd");

    auto missing = touching;
    missing[3] = std::nullopt;
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(text, missing), u"ab cd");

    auto noOverlap = touching;
    noOverlap[3] = Rect(21, 20, 10, 10);
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(text, noOverlap), u"ab cd");

    // With a wrong rectangle count the plain rule decides.
    auto tooMany = touching;
    tooMany.push_back(Rect(41, 0, 10, 10));
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(text, tooMany), u"ab cd");
    EXPECT_EQ(CJKText::removingSpacesBetweenCJKAligned(u"漢 字", {Rect(0, 0, 1, 1)}), u"漢字");
}

TEST(CJKText, LineGeometries) {
    // A vertical line of three glyphs, a line separator, and a line of one glyph.
    const std::vector<char32_t> scalars = {U'縦', U'書', U'き', U'\n', U'x', U'\u2028', U'y'};
    const CJKText::GlyphRects rects = {Rect(0, 40, 12, 10), Rect(0, 30, 14, 10), std::nullopt,
                                       Rect(0, 0, 1, 1),   Rect(5, 5, 4, 7),   std::nullopt, std::nullopt};
    auto geometries = CJKText::lineGeometries(scalars, rects);
    ASSERT_EQ(geometries.size(), scalars.size());
    const CJKText::LineGeometry vertical{true, 14};
    EXPECT_EQ(geometries[0], vertical);
    EXPECT_EQ(geometries[2], vertical);  // no own rectangle, still on the line
    EXPECT_EQ(geometries[3], std::nullopt);
    EXPECT_EQ(geometries[4], (CJKText::LineGeometry{false, 7}));
    EXPECT_EQ(geometries[5], std::nullopt);
    EXPECT_EQ(geometries[6], std::nullopt);  // a line without rectangles
}

TEST(CJKText, GlyphsNearlyTouchAlongEitherDirection) {
    EXPECT_TRUE(CJKText::glyphsNearlyTouch(false, Rect(0, 0, 10, 10), Rect(11, 2, 10, 10), 10));
    EXPECT_FALSE(CJKText::glyphsNearlyTouch(false, Rect(0, 0, 10, 10), Rect(11.5, 2, 10, 10), 10));
    EXPECT_FALSE(CJKText::glyphsNearlyTouch(false, Rect(0, 0, 10, 10), Rect(10, 10, 10, 10), 10));
    EXPECT_TRUE(CJKText::glyphsNearlyTouch(true, Rect(0, 20, 10, 10), Rect(2, 9, 10, 10), 10));
    EXPECT_FALSE(CJKText::glyphsNearlyTouch(true, Rect(0, 20, 10, 10), Rect(2, 5, 10, 10), 10));
}

TEST(CJKText, FoldNumeralOrDash) {
    const std::vector<std::pair<char32_t, char32_t>> cases = {
        {0x0663, U'3'}, {0x06F7, U'7'}, {0xFF15, U'5'}, {0x2013, U'-'}, {0x2010, U'-'}, {0x2212, U'-'},
        {0xFF0D, U'-'}, {0xFF0E, U'.'}, {0x2015, 0x2015}, {U'a', U'a'}, {0x0660, U'0'}, {0xFF19, U'9'},
    };
    for (auto [input, expected] : cases) EXPECT_EQ(foldNumeralOrDash(input), expected) << std::hex << uint32_t(input);
}
