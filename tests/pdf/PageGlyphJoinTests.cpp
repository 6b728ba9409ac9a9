#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quillar;
using Traits = PageGlyph::Traits;

namespace {

PageGlyphInventory oneFont() {
    PageGlyphInventory inventory;
    inventory.fonts = {"Times-Roman"};
    inventory.fontExtents = {{}};
    inventory.fixedPitchFonts = {false};
    return inventory;
}

// A hand-made page: glyphs and the page text that reports them, one text line at a time.
struct PageFixture {
    PageGlyphInventory inventory = oneFont();
    std::u16string characters;
    std::vector<Rect> rects;

    int glyph(double x, double y, int code, Traits traits = {}, double advance = 5, double size = 10,
              PageGlyph::Vector baseline = {1, 0}) {
        inventory.glyphs.push_back(PageGlyph{{x, y}, baseline, advance, size, 0, code, traits});
        return static_cast<int>(inventory.glyphs.size()) - 1;
    }
    void unit(char16_t c, Rect rect) {
        characters.push_back(c);
        rects.push_back(rect);
    }
    // A text line drawn left to right from (x, y), each character with its own glyph; spaces are blank glyphs.
    void line(std::u16string_view text, double x, double y, Traits traits = {}, double size = 10) {
        if (!characters.empty()) unit(u'\n', Rect::null());
        for (char16_t c : text) {
            if (c == u' ') {
                glyph(x, y, 32, traits.unionWith(Traits{Traits::blankCode}), size / 2, size);
                unit(c, Rect::zero());
            } else {
                glyph(x, y, c, traits, size / 2, size);
                unit(c, Rect(x, y - 0.2 * size, size / 2, size));
            }
            x += size / 2;
        }
    }
    // Page text with no glyph behind it.
    void textWithoutGlyphs(std::u16string_view text) {
        if (!characters.empty()) unit(u'\n', Rect::null());
        for (char16_t c : text) unit(c, Rect::zero());
    }
    PageGlyphJoin join() const { return PageGlyphJoin(inventory, characters, rects); }
};

}  // namespace

TEST(PageGlyphJoin, JoinsMatchingTextThroughTheFastPath) {
    PageFixture page;
    page.line(u"Glyph", 100, 700);
    page.line(u"text", 100, 686);
    auto join = page.join();
    EXPECT_TRUE(join.isReliable);
    EXPECT_EQ(join.glyphOfCharacter, (std::vector<std::int32_t>{0, 1, 2, 3, 4, -1, 5, 6, 7, 8}));
    EXPECT_TRUE(join.dropped.empty());
    EXPECT_TRUE(join.hiddenRanges.empty());
}

TEST(PageGlyphJoin, JoinsLigaturesAndSurrogatePairsToOneGlyph) {
    PageFixture page;
    int ligature = page.glyph(100, 700, 0xFB01, {}, 10);
    page.unit(u'f', Rect(100, 698, 10, 10));
    page.unit(u'i', Rect(100, 698, 10, 10));
    int x = page.glyph(110, 700, 'x');
    page.unit(u'x', Rect(110, 698, 5, 10));
    int bold = page.glyph(115, 700, 0x0441);
    page.unit(u'\xD835', Rect(115, 698, 5, 10));
    page.unit(u'\xDC00', Rect(115, 698, 5, 10));
    auto join = page.join();
    EXPECT_TRUE(join.isReliable);
    EXPECT_EQ(join.glyphOfCharacter, (std::vector<std::int32_t>{ligature, ligature, x, bold, bold}));
    EXPECT_TRUE(join.dropped.empty());
}

TEST(PageGlyphJoin, DropsOnlyUprightGlyphsThatAreNoCopies) {
    PageFixture page;
    page.line(u"bold", 100, 700);
    int overprint = page.glyph(100.3, 700.2, 'b');    // the same glyph drawn again, slightly off: bold
    int lost = page.glyph(130, 700, 's');              // drawn but missing from the page text
    page.glyph(300, 100, 'v', {}, 5, 10, {0, 1});     // vertical, missing from the text too
    page.glyph(140, 700, 'h', Traits{Traits::invisible});
    auto join = page.join();
    EXPECT_TRUE(join.isReliable);
    EXPECT_EQ(join.dropped, std::vector<int>{lost});
    (void)overprint;
}

TEST(PageGlyphJoin, JoinsVerticalTextThroughItsFrame) {
    PageFixture page;
    page.line(u"up", 100, 700);
    page.unit(u'\n', Rect::null());
    for (int i = 0; i < 3; ++i) {
        page.glyph(300, 100 + 5 * i, u"abc"[i], {}, 5, 10, {0, 1});
        page.unit(u"abc"[i], Rect(296, 100 + 5 * i, 10, 5));
    }
    auto join = page.join();
    EXPECT_TRUE(join.isReliable);
    EXPECT_EQ(join.glyphOfCharacter, (std::vector<std::int32_t>{0, 1, -1, 2, 3, 4}));
}

TEST(PageGlyphJoin, DoesNotJoinARectangleSpanningSeveralCharacters) {
    // The wide unit's glyph would be its exact candidate; its blank marked content keeps the fill from taking it.
    auto withWideUnit = [](std::u16string_view before, double x) {
        PageFixture page;
        page.line(before, x, 700);
        page.glyph(100, 700, 0x97, Traits{Traits::blankActualText}, 15);
        page.unit(u'\u2014', Rect(100, 698, 15.5, 10));  // a little wider than the glyph: no fast path
        return page.join().glyphOfCharacter.back();
    };
    EXPECT_EQ(withWideUnit(u"abcd", 100), -1);  // spans a, b and c
    EXPECT_EQ(withWideUnit(u"abcd", 20), 4);    // the same unit away from narrower ones
}

TEST(PageGlyphJoin, IsReliableFromNinetyPercentJoined) {
    struct Case {
        int joined, missing;
        bool reliable;
    } cases[] = {{9, 1, true}, {899, 101, false}, {0, 0, false}};
    for (const auto& c : cases) {
        PageFixture page;
        for (int i = 0; i < c.joined; i += 10) page.line(std::u16string(std::min(10, c.joined - i), u'x'), 50, 700 - i);
        page.textWithoutGlyphs(std::u16string(c.missing, u'm'));
        page.textWithoutGlyphs(u"   ");
        auto join = page.join();
        EXPECT_EQ(join.isReliable, c.reliable) << c.joined << " of " << c.joined + c.missing;
        if (!c.reliable) {
            EXPECT_TRUE(join.dropped.empty());
            EXPECT_EQ(join.dominantBaseline(TextRange{0, 1}), std::nullopt);
        }
    }
}

TEST(PageGlyphJoin, FindsTheDominantBaseline) {
    PageFixture page;
    page.line(u"abc", 100, 700.1, {}, 10);
    page.line(u"def", 100, 688, {}, 12);
    page.characters[3] = u' ';  // one text: the line break becomes a space, so both runs are in one range
    EXPECT_EQ(page.join().dominantBaseline(TextRange{0, 7}), 688.0);

    PageFixture equal;
    equal.line(u"abc", 100, 700.1);
    equal.line(u"def", 100, 688);
    EXPECT_EQ(equal.join().dominantBaseline(TextRange{0, 7}), 688.0);
    EXPECT_EQ(equal.join().dominantBaseline(TextRange{0, 3}), 700.0);
    EXPECT_EQ(equal.join().dominantBaseline(TextRange{3, 0}), std::nullopt);
}

TEST(PageGlyphJoin, PutsDroppedGlyphsBackIntoTheirLines) {
    PageFixture page;
    page.line(u"first", 100, 700);
    page.line(u"second", 100, 680);
    int near = page.glyph(160, 680, 'x');  // right after "second": its neighbour tells the line
    for (int i = 0; i < 13; ++i) page.glyph(400, 100 + i, '-', Traits{Traits::invisible});
    int farInside = page.glyph(80, 702, 'y');  // no joined glyph within 12 positions
    int farOutside = page.glyph(500, 500, 'z');
    auto join = page.join();
    ASSERT_EQ(join.dropped, (std::vector<int>{near, farInside, farOutside}));
    std::vector<PageGlyphJoin::Line> lines = {{Rect(100, 698, 25, 10), TextRange{0, 5}},
                                              {Rect(100, 678, 30, 10), TextRange{6, 6}},
                                              {Rect(60, 690, 80, 30), TextRange{13, 0}},
                                              {Rect(70, 695, 40, 12), TextRange{13, 0}}};
    auto indices = join.lineIndicesOfDroppedGlyphs(lines);
    EXPECT_EQ(indices, (std::vector<std::optional<std::size_t>>{1, 3, std::nullopt}));
}

TEST(PageGlyphJoin, GivesATruncatedPageNoMatches) {
    PageFixture page;
    page.line(u"text", 100, 700);
    page.inventory.truncated = true;
    auto join = page.join();
    EXPECT_FALSE(join.isReliable);
    EXPECT_EQ(join.glyphOfCharacter, std::vector<std::int32_t>(4, -1));
    EXPECT_EQ(join.inventory, page.inventory);

    EXPECT_FALSE(PageGlyphJoin::hasJoinableGlyph(PageGlyphInventory{}));
    PageFixture invisible;
    invisible.line(u"ab", 0, 0, Traits{Traits::invisible});
    EXPECT_FALSE(PageGlyphJoin::hasJoinableGlyph(invisible.inventory));
    EXPECT_TRUE(PageGlyphJoin::hasJoinableGlyph(page.inventory));
}

TEST(PageGlyphJoin, ClampsIntegers) {
    EXPECT_EQ(clampedInteger(std::nan("")), 0);
    EXPECT_EQ(clampedInteger(-2.7), -2);
    EXPECT_EQ(clampedInteger(1e300), 1'000'000'000'000);
}

// MARK: hidden text

TEST(PageGlyphJoinHiddenText, KeepsAnInvisibleLayerOverAPicture) {
    PageFixture page;
    page.line(u"scanned words", 100, 700, Traits{Traits::invisible});
    page.line(u"visible", 100, 680);
    page.inventory.pictures = {Rect(0, 0, 612, 792)};
    auto join = page.join();
    EXPECT_TRUE(join.isReliable);
    EXPECT_TRUE(join.hiddenRanges.empty());
    EXPECT_EQ(join.hiddenLineCount, 0);
}

TEST(PageGlyphJoinHiddenText, KeepsAMostlyInvisiblePage) {
    PageFixture page;
    page.line(u"an invisible layer", 100, 700, Traits{Traits::invisible});
    page.line(u"seen", 100, 680);
    auto flags = PageGlyphJoin::hiddenGlyphFlags(page.inventory.glyphs, {});
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 0);
    EXPECT_TRUE(page.join().hiddenRanges.empty());
}

TEST(PageGlyphJoinHiddenText, HidesAnInvisibleLine) {
    PageFixture page;
    page.line(u"the visible text of the page", 100, 700);
    page.line(u"ab cd", 100, 680, Traits{Traits::invisible});
    page.line(u"more visible text", 100, 660);
    auto join = page.join();
    ASSERT_TRUE(join.isReliable);
    EXPECT_EQ(join.hiddenRanges, std::vector<TextRange>{(TextRange{29, 5})});
    EXPECT_EQ(join.hiddenLineCount, 1);
    EXPECT_EQ(join.hiddenCharacterCount, 4);  // the space between the words does not count
}

TEST(PageGlyphJoinHiddenText, DecidesAnUnbrokenLineAsAWhole) {
    PageFixture page;
    page.line(u"the visible text of the page", 100, 700);
    page.line(u"ab", 100, 680);
    page.line(u"cdef", 110, 680, Traits{Traits::clippedOut});  // continues "ab" with no gap
    page.characters[31] = u'c';  // the page text reports one line: drop the break between the two runs
    page.rects[31] = Rect(110, 678, 5, 10);
    page.characters.erase(32, 1);
    page.rects.erase(page.rects.begin() + 32);
    auto join = page.join();
    ASSERT_TRUE(join.isReliable);
    EXPECT_EQ(join.hiddenRanges, std::vector<TextRange>{(TextRange{29, 6})});
    EXPECT_EQ(join.hiddenLineCount, 1);
}

TEST(PageGlyphJoinHiddenText, SplitsHiddenTextFarFromVisibleText) {
    PageFixture page;
    page.line(u"the visible text of the page", 100, 700);
    page.line(u"seen", 100, 680);
    page.unit(u' ', Rect::zero());
    for (char16_t c : std::u16string_view(u"secret")) {
        double x = 300 + 5 * static_cast<double>(page.characters.size() - 34);
        page.glyph(x, 680, c, Traits{Traits::invisible});
        page.unit(c, Rect(x, 678, 5, 10));
    }
    auto join = page.join();
    ASSERT_TRUE(join.isReliable);
    EXPECT_EQ(join.hiddenRanges, std::vector<TextRange>{(TextRange{34, 6})});
    EXPECT_EQ(join.hiddenLineCount, 0);
}
