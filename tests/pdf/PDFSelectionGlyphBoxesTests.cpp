#include "Quillar/pdf/glyphs/PDFSelectionGlyphBoxes.h"

#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFSelection.h"
#include "Quillar/foundation/text/Unicode.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using platform::PDFPageText;
using platform::PDFSelection;
using platform::PDFTextRange;

// A page text laid out on one baseline per line, each unit 10 points wide (line breaks get no bounds), `gap` points
// between units of a line.
std::shared_ptr<const PDFPageText> pageText(std::u16string characters, double gap = 0) {
    PDFPageText text;
    text.characters = std::move(characters);
    double x = 0, y = 700;
    for (std::size_t i = 0; i < text.characters.size(); ++i) {
        const char16_t u = text.characters[i];
        if (u == u'\n') {
            text.characterBounds.push_back(Rect::null());
            x = 0;
            y -= 20;
            continue;
        }
        // Both units of a surrogate pair share their bounds.
        if (u >= 0xDC00 && u <= 0xDFFF && i > 0) {
            text.characterBounds.push_back(text.characterBounds.back());
            continue;
        }
        text.characterBounds.push_back(Rect(x, y, 10, 12));
        x += 10 + gap;
    }
    return std::make_shared<const PDFPageText>(std::move(text));
}

PDFSelection all(std::size_t page, const std::shared_ptr<const PDFPageText>& text) {
    return PDFSelection(page, text, {PDFTextRange{0, text->characters.size()}});
}

TEST(PDFSelectionGlyphBoxes, BoxesFollowTheCharactersOfEveryLine) {
    const auto text = pageText(u"中文 x\n字\U00020000字");
    const PDFSelection selection = all(0, text);
    const auto boxes = PDFSelectionGlyphBoxes::make(selection, selection.selectionsByLine());
    ASSERT_TRUE(boxes);
    ASSERT_EQ(boxes->pieceBoxes.size(), 2u);
    ASSERT_TRUE(boxes->pieceBoxes[0] && boxes->pieceBoxes[1]);
    // Line 1: 中 文 (space) x; line 2: 字 𠀀 字, the scalar outside the plane taking one entry and two units.
    const auto& first = *boxes->pieceBoxes[0];
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], Rect(0, 700, 10, 12));
    EXPECT_EQ(first[2], std::nullopt);
    EXPECT_EQ(first[3], Rect(30, 700, 10, 12));
    const auto& second = *boxes->pieceBoxes[1];
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1], Rect(10, 680, 10, 12));
    EXPECT_EQ(second[2], Rect(20, 680, 10, 12));
    // The whole text: the lines joined by one absent entry for the line feed.
    ASSERT_TRUE(boxes->selectionBoxes);
    ASSERT_EQ(boxes->selectionBoxes->size(), 8u);
    EXPECT_EQ((*boxes->selectionBoxes)[4], std::nullopt);
    EXPECT_EQ((*boxes->selectionBoxes)[5], Rect(0, 680, 10, 12));
}

TEST(PDFSelectionGlyphBoxes, MismatchesGiveAbsentBoxes) {
    // No page of the selection has CJK text, though another page has.
    const auto latin = pageText(u"ab cd");
    const auto cjk = pageText(u"中文");
    EXPECT_FALSE(PDFSelectionGlyphBoxes::make(all(0, latin), all(0, latin).selectionsByLine()));

    // A line over two pages gets no piece; the selection's boxes hold absent entries for it.
    PDFSelection twoPages = all(0, cjk);
    twoPages.add(all(1, cjk));
    const auto spanning = PDFSelectionGlyphBoxes::make(twoPages, {twoPages});
    ASSERT_TRUE(spanning);
    EXPECT_EQ(spanning->pieceBoxes, (std::vector<std::optional<PDFSelectionGlyphBoxes::Boxes>>{std::nullopt}));
    ASSERT_TRUE(spanning->selectionBoxes);
    EXPECT_EQ(*spanning->selectionBoxes, PDFSelectionGlyphBoxes::Boxes(5, std::nullopt));

    // Lines joined by one line feed align; by two they do not.
    const auto lines = all(0, pageText(u"中文\n字")).selectionsByLine();
    const std::vector<std::optional<PDFSelectionGlyphBoxes::Boxes>> pieces{std::nullopt, std::nullopt};
    EXPECT_TRUE(PDFSelectionGlyphBoxes::alignToSelection(pieces, lines, u"中文\n字\n"));
    EXPECT_FALSE(PDFSelectionGlyphBoxes::alignToSelection(pieces, lines, u"中文\n\n字"));
    EXPECT_FALSE(PDFSelectionGlyphBoxes::alignToSelection(pieces, lines, u"中文\n字x"));

    // A line whose text is not the page's at its ranges is not located.
    EXPECT_FALSE(PDFSelectionGlyphBoxes::locate(all(0, cjk), 0, *latin));
}

TEST(PDFSelectionGlyphBoxes, TextWithoutCJKSpaces) {
    // Spaces between CJK characters go; between Latin glyphs set apart they stay, touching ones go.
    EXPECT_EQ(textWithoutCJKSpaces(all(0, pageText(u"中 文 ab cd"))), u"中文 ab cd");
    EXPECT_EQ(textWithoutCJKSpaces(all(0, pageText(u"中 文 ab cd", 3))), u"中文 ab cd");
    EXPECT_EQ(textWithoutCJKSpaces(all(0, pageText(u"ab cd"))), u"ab cd");
    EXPECT_EQ(textWithoutCJKSpaces(PDFSelection()), std::nullopt);
    EXPECT_TRUE(containsCJK(u"x中"));
    EXPECT_FALSE(containsCJK(u"abc"));
}

}  // namespace
}  // namespace quillar

namespace quillar {
namespace {

// A page of CJK text set apart (中 文 on one line, 字 on the next) and a line of Latin words.
std::string cjkPage() {
    test::TestPDFWriter writer;
    const int cjk = writer.compositeFont("Test-CID", "1 [1000 1000 1000]",
                                         "3 beginbfchar\n<0001> <4E2D>\n<0002> <6587>\n<0003> <5B57>\nendbfchar");
    const int latin = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    writer.addPage({.content = "BT /F1 20 Tf 100 700 Td <0001> Tj 30 0 Td <0002> Tj ET "
                               "BT /F1 20 Tf 100 660 Td <0003> Tj ET "
                               "BT /F2 12 Tf 100 600 Td (ab) Tj 20 0 Td (cd) Tj ET",
                    .resources = "/Font << /F1 " + test::TestPDFWriter::ref(cjk) + " /F2 " +
                                 test::TestPDFWriter::ref(latin) + " >>"});
    return writer.bytes();
}

TEST(PDFSelectionGlyphBoxes, OnAPageOfTheFile) {
    const auto document = platform::PDFDocument::fromBytes(cjkPage());
    const auto selection = document.page(0).selectionForAll();
    ASSERT_TRUE(selection);
    const std::u16string text = selection->string();
    // The page layer sets the characters apart, as extraction does for glyphs drawn apart.
    ASSERT_EQ(utf8(text).substr(0, 7), "中 文") << utf8(text);
    const auto boxes = PDFSelectionGlyphBoxes::make(*selection, selection->selectionsByLine());
    ASSERT_TRUE(boxes);
    ASSERT_TRUE(boxes->selectionBoxes) << utf8(text);
    EXPECT_EQ(boxes->selectionBoxes->size(), text.size());  // all in the plane: a box per unit
    ASSERT_TRUE(boxes->pieceBoxes[0]);
    EXPECT_TRUE((*boxes->pieceBoxes[0])[0]);  // 中 sits on its glyph
    EXPECT_EQ(utf8(*textWithoutCJKSpaces(*selection)), "中文\n字\nab cd") << utf8(text);
}

}  // namespace
}  // namespace quillar
