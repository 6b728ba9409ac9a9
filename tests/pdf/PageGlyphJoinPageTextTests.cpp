// The join fed by the real page layer and the real scanner, as the structure estimator will use them.
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;

namespace {

struct JoinedPage {
    std::u16string characters;
    std::vector<Rect> bounds;  // as the page layer reports them
    PageGlyphJoin join;
};

JoinedPage joinFirstPage(const TestPDFWriter& writer) {
    std::string bytes = writer.bytes();
    auto document = platform::PDFDocument::fromBytes(bytes);
    auto content = platform::PDFContentDocument::fromBytes(bytes);
    PageGlyphScanner scanner;
    auto text = document.page(0).text();
    return {text.characters, text.characterBounds,
            PageGlyphJoin(scanner.scanPage(content.page(0)), text.characters, PageGlyphJoin::characterRects(text))};
}

TestPDFWriter threeLines(const std::string& mediaBox, const std::string& cropBox, double x, double y) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 32, std::vector<double>(95, 520));
    auto at = [](double v) { return std::to_string(v); };
    writer.addPage({.content = "BT /F1 11 Tf 14 TL " + at(x) + " " + at(y) +
                               " Td (Glyphs meet the page text) Tj T* (on every line, word by word.) Tj T* "
                               "[(Kerned) -250 (words join) 120 (too)] TJ ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>",
                    .mediaBox = mediaBox,
                    .cropBox = cropBox});
    return writer;
}

void expectEveryVisibleUnitJoined(const JoinedPage& page) {
    ASSERT_FALSE(page.characters.empty());
    EXPECT_TRUE(page.join.isReliable);
    EXPECT_TRUE(page.join.dropped.empty());
    for (std::size_t i = 0; i < page.characters.size(); ++i) {
        if (!isPageWhitespace(page.characters[i])) {
            EXPECT_GE(page.join.glyphOfCharacter[i], 0) << "unit " << i;
        }
    }
}

}  // namespace

TEST(PageGlyphJoinPageText, JoinsEveryUnitOfAPlainPage) {
    auto page = joinFirstPage(threeLines("0 0 612 792", "", 72, 700));
    expectEveryVisibleUnitJoined(page);
    EXPECT_EQ(page.characters.substr(0, 6), u"Glyphs");
    // The page layer itself gives line breaks the null rectangle, and words their bounds.
    std::size_t lineBreak = page.characters.find(u'\n');
    ASSERT_NE(lineBreak, std::u16string::npos);
    EXPECT_TRUE(page.bounds[lineBreak].isNull());
    EXPECT_FALSE(page.bounds[lineBreak - 1].isEmpty());
    auto baseline = page.join.dominantBaseline(TextRange{0, 6});
    ASSERT_TRUE(baseline.has_value());
    EXPECT_EQ(*baseline, 700);
}

TEST(PageGlyphJoinPageText, JoinsAsWellWhenTheBoxesDoNotStartAtZero) {
    auto page = joinFirstPage(threeLines("-300 1000 312 1792", "-250 1100 250 1700", -200, 1600));
    expectEveryVisibleUnitJoined(page);
    auto baseline = page.join.dominantBaseline(TextRange{0, 6});
    ASSERT_TRUE(baseline.has_value());
    EXPECT_EQ(*baseline, 1600);
}

TEST(PageGlyphJoinPageText, ReportsBoundsInRawUserSpaceWhateverTheRotation) {
    for (int rotate : {0, 90, 180, 270}) {
        TestPDFWriter writer;
        int font = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
        writer.addPage({.content = "BT /F1 10 Tf 300 500 Td (Ab) Tj ET",
                        .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>",
                        .mediaBox = "100 200 712 992",
                        .cropBox = "150 250 600 900",
                        .rotate = rotate});
        auto document = platform::PDFDocument::fromBytes(writer.bytes());
        auto page = document.page(0);
        EXPECT_EQ(page.rotation(), rotate);
        EXPECT_EQ(page.mediaBox(), Rect(100, 200, 612, 792));
        EXPECT_EQ(page.cropBox(), Rect(150, 250, 450, 650));
        auto text = page.text();
        ASSERT_EQ(text.characters, u"Ab") << rotate;
        ASSERT_EQ(text.characterBounds.size(), 2u);
        EXPECT_NEAR(text.characterBounds[0].minX(), 300, 0.01) << rotate;
        EXPECT_NEAR(text.characterBounds[0].maxX(), 305, 0.01) << rotate;
        EXPECT_NEAR(text.characterBounds[1].minX(), 305, 0.01) << rotate;
        EXPECT_LT(text.characterBounds[0].minY(), 500) << rotate;
        EXPECT_GT(text.characterBounds[0].maxY(), 505) << rotate;
    }
}

TEST(PageGlyphJoinPageText, PlacesRightToLeftRunsByTheirGlyphs) {
    // poppler gives a right-to-left run in reading order between direction marks, and its rectangles in drawing
    // order: each letter still gets its own bounds and joins its own glyph; the marks get none.
    auto page = [](const std::string& content) {
        TestPDFWriter writer;
        std::vector<double> widths(256, 500);
        int latin = writer.simpleFont("Helvetica", 0, widths);
        int cmap = writer.toUnicodeCMap("3 beginbfchar\n<61> <05D0>\n<62> <05D1>\n<63> <05D2>\nendbfchar");
        int hebrew = writer.simpleFont("Hebrew", 0, widths, "/ToUnicode " + TestPDFWriter::ref(cmap));
        writer.addPage({.content = content,
                        .resources = "/Font << /L " + TestPDFWriter::ref(latin) + " /H " + TestPDFWriter::ref(hebrew) + " >>"});
        return joinFirstPage(writer);
    };
    auto mixed = page("BT /L 10 Tf 100 700 Td (ab ) Tj /H 10 Tf (ab) Tj /L 10 Tf ( cd) Tj ET");
    ASSERT_EQ(mixed.characters, u"ab \u202B\u05D1\u05D0\u202C cd");
    EXPECT_TRUE(mixed.bounds[3].isNull());
    EXPECT_TRUE(mixed.bounds[6].isNull());
    EXPECT_NEAR(mixed.bounds[4].minX(), 120, 0.01);  // bet, drawn second
    EXPECT_NEAR(mixed.bounds[5].minX(), 115, 0.01);
    EXPECT_NEAR(mixed.bounds[9].minX(), 135, 0.01);
    EXPECT_EQ(mixed.join.glyphOfCharacter, (std::vector<std::int32_t>{0, 1, -1, -1, 4, 3, -1, -1, 6, 7}));

    // Mostly right-to-left: every word comes in marks, a left-to-right word inside its own.
    auto hebrew = page("BT /H 10 Tf 100 700 Td (abc cba ) Tj /L 10 Tf (de) Tj ET");
    for (std::size_t i = 0; i < hebrew.characters.size(); ++i) {
        char16_t c = hebrew.characters[i];
        if (c >= 0x202A && c <= 0x202C) {
            EXPECT_TRUE(hebrew.bounds[i].isNull()) << i;
        } else if (c != u' ' && c != u'\n') {
            std::int32_t glyph = hebrew.join.glyphOfCharacter[i];
            ASSERT_GE(glyph, 0) << i;
            EXPECT_NEAR(hebrew.bounds[i].minX(), 100 + 5 * glyph, 0.01) << i;
            int code = hebrew.join.inventory.glyphs[glyph].code;
            EXPECT_EQ(c, c < 0x0590 ? code : 0x05D0 + code - 'a') << i;
        }
    }
}

TEST(PageGlyphJoinPageText, GivesTheJoinItsRectangleContract) {
    platform::PDFPageText text{u"a b\ncd\U0001D400", {Rect(1, 1, 2, 2), Rect(3, 1, 1, 2), Rect(4, 1, 2, 2), Rect(6, 1, 1, 2),
                                                     Rect(1, 5, 2, 2), Rect(3, 5, 2, 0), Rect::null(), Rect::null()}};
    auto rects = PageGlyphJoin::characterRects(text);
    ASSERT_EQ(rects.size(), 8u);
    EXPECT_EQ(rects[0], Rect(1, 1, 2, 2));
    EXPECT_EQ(rects[1], Rect::zero());  // white space
    EXPECT_TRUE(rects[3].isNull());     // line break
    EXPECT_EQ(rects[5], Rect::zero());  // no height
    EXPECT_EQ(rects[6], Rect::zero());  // no bounds
}

TEST(PageGlyphJoinPageText, RefusesDataThatIsNoPDF) {
    EXPECT_THROW(platform::PDFDocument::fromBytes("not a PDF"), std::runtime_error);
    EXPECT_THROW(platform::PDFContentDocument::fromBytes("not a PDF"), std::runtime_error);
}
