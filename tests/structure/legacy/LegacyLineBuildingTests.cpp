#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineBuilding.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using platform::PDFPageAttributedText;
using platform::PDFPageFont;
using platform::PDFTextRange;

// A one-line page filled by hand: unit i is 5 points wide from x = 100 + 5i, 10 points high from y = 500; fonts
// names a font per unit (-1 for none).
struct HandPage {
    PDFPageAttributedText text;

    HandPage(std::u16string characters, std::vector<PDFPageFont> fonts, std::vector<std::int32_t> fontOfUnit) {
        text.text.characters = std::move(characters);
        for (std::size_t i = 0; i < text.text.characters.size(); ++i)
            text.text.characterBounds.push_back(Rect(100 + 5.0 * double(i), 500, 5, 10));
        text.fonts = std::move(fonts);
        text.fontOfUnit = std::move(fontOfUnit);
    }
    // Every unit in font 0.
    HandPage(std::u16string characters, PDFPageFont font)
        : HandPage(characters, {std::move(font)}, std::vector<std::int32_t>(characters.size(), 0)) {}

    PageView view() const { return PageView{text, 2, 800}; }
    std::optional<Line> line() const { return buildLine(view(), PDFTextRange{0, text.text.characters.size()}); }
};

const PDFPageFont body{"Times-Roman", 10, false};
const PDFPageFont bold{"Times-Bold", 10, true};
const PDFPageFont math{"CMMI10", 10, false};
const PDFPageFont small{"Times-Roman", 7, false};

TEST(LegacyLineBuilding, RejectsBlankFontlessAndUnplacedLines) {
    EXPECT_FALSE(HandPage(u"   ", body).line());
    EXPECT_FALSE(HandPage(u" ab ", {body}, {0, -1, -1, 0}).line());
    HandPage unplaced(u"ab", body);
    unplaced.text.text.characterBounds.assign(2, Rect::null());
    EXPECT_FALSE(unplaced.line());
    EXPECT_FALSE(HandPage(u"ab", PDFPageFont{"Tiny", 0.2, false}).line());  // rounds to a size of 0
}

TEST(LegacyLineBuilding, MeasuresFontsAndPlacesTheLine) {
    EXPECT_EQ(HandPage(u"ab", PDFPageFont{"A", 9.74, false}).line()->fontSize, 9.5);
    EXPECT_EQ(HandPage(u"ab", PDFPageFont{"A", 9.76, false}).line()->fontSize, 10);

    EXPECT_FALSE(HandPage(u"abcdef", {body, bold}, {1, 1, 1, 0, 0, 0}).line()->isBold);
    EXPECT_TRUE(HandPage(u"abcdef", {body, bold}, {1, 1, 1, 1, 0, 0}).line()->isBold);

    auto line = HandPage(u"  abc d ", {body, PDFPageFont{"Other", 12, false}}, {0, 0, 0, 0, 0, 0, 1, 0}).line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, "abc d");
    EXPECT_EQ(line->startCharacterIndex, 2);
    EXPECT_EQ(line->fontName, "Times-Roman");
    EXPECT_EQ(line->significantSizes, (std::set<double>{10, 12}));  // 1 of 4 counted characters is a quarter
    EXPECT_EQ(line->quad, (AnnotationPosition{{110, 510}, {135, 500}, 3}));
    EXPECT_EQ(line->pageIndex, 2);
    EXPECT_EQ(line->pageHeight, 800);
    EXPECT_EQ(line->mathFontRatio, 0);
    EXPECT_FALSE(line->equationCluster);
    EXPECT_EQ(line->columnIndent, 0);
    EXPECT_FALSE(line->isInlineTail);

    auto fifth = HandPage(u"abcde", {body, PDFPageFont{"Other", 12, false}}, {0, 0, 0, 0, 1}).line();
    EXPECT_EQ(fifth->significantSizes, (std::set<double>{10}));
}

TEST(LegacyLineBuilding, InlineMathRunsOfASpan) {
    using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    auto runs = [](std::u16string text, std::u16string mathMask, std::u16string smallMask = {}) {
        if (smallMask.empty()) smallMask.assign(text.size(), u'.');
        std::vector<bool> mathFlags, smallFlags;
        for (char16_t c : mathMask) mathFlags.push_back(c == u'm');
        for (char16_t c : smallMask) smallFlags.push_back(c == u's');
        return inlineMathRuns(text, mathFlags, smallFlags);
    };
    EXPECT_EQ(runs(u"x+y", u"m.m"), Runs({{0, 3}}));
    EXPECT_EQ(runs(u"a x + y b", u"..m...m.."), Runs({{2, 5}}));
    EXPECT_EQ(runs(u"x  +  y", u"m.....m"), Runs{});  // the look-ahead gives up after three gap characters
    EXPECT_EQ(runs(u"word \uE001 word", u"..........."), Runs({{5, 1}}));
    EXPECT_EQ(runs(u"xy2 z", u"mm...", u"..s.."), Runs({{0, 3}}));
    EXPECT_EQ(runs(u"xy 2", u"mm..", u"...s"), Runs({{0, 2}}));
    EXPECT_EQ(runs(u"=x", u".m", u"s."), Runs({{0, 2}}));  // a leading small symbol makes a lone math unit count
    EXPECT_EQ(runs(u"a x", u"..m"), Runs{});
    EXPECT_EQ(runs(u"ab", u"m"), Runs{});              // flags must cover every unit
    // A small unit the run before has taken is not taken again by the next run's leading widening.
    EXPECT_EQ(runs(u"xyqzw", u"mm.mm", u"..s.."), Runs({{0, 3}, {3, 2}}));
}

TEST(LegacyLineBuilding, LinesWithMathFontsGetPlacedRuns) {
    HandPage page(u"a x+y b", {body, math}, {0, 0, 1, 0, 1, 0, 0});
    auto line = page.line();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->mathRuns.size(), 1u);
    EXPECT_EQ(line->mathRuns[0], (InlineMathRun{2, 3, AnnotationPosition{{110, 510}, {125, 500}, 3}}));
    EXPECT_DOUBLE_EQ(line->mathFontRatio, 2.0 / 5.0);

    // A run drawn far taller than the type is clamped to three font sizes around its centre.
    page.text.text.characterBounds[3] = Rect(115, 460, 5, 90);
    line = page.line();
    ASSERT_EQ(line->mathRuns.size(), 1u);
    EXPECT_EQ(line->mathRuns[0].quad, (AnnotationPosition{{110, 520}, {125, 490}, 3}));
}

TEST(LegacyLineBuilding, WordsBeforeACaptionLabelAreCut) {
    HandPage page(u"see Figure 3: results x+y", {body, math}, std::vector<std::int32_t>{});
    page.text.fontOfUnit.assign(page.text.text.characters.size(), 0);
    page.text.fontOfUnit[0] = page.text.fontOfUnit[1] = page.text.fontOfUnit[2] = 1;  // a run before the cut
    page.text.fontOfUnit[22] = page.text.fontOfUnit[24] = 1;
    Line built = *page.line();
    ASSERT_EQ(built.mathRuns.size(), 2u);
    Line cut = trimCaptionLead(built);
    EXPECT_EQ(cut.text, "Figure 3: results x+y");
    EXPECT_EQ(cut.startCharacterIndex, built.startCharacterIndex + 4);
    EXPECT_EQ(cut.quad, built.quad);
    ASSERT_EQ(cut.mathRuns.size(), 1u);
    EXPECT_EQ(cut.mathRuns[0].textOffset, 18);

    Line plain = *HandPage(u"Figure 3: results", body).line();
    EXPECT_EQ(trimCaptionLead(plain).text, "Figure 3: results");
    Line four = *HandPage(u"one two three four Figure 3: results", body).line();
    EXPECT_EQ(trimCaptionLead(four).text, four.text);
}

TEST(LegacyLineBuilding, PageFromAPDFFile) {
    test::TestPDFWriter writer;
    int helvetica = writer.simpleFont("Helvetica", 32, std::vector<double>(95, 500));
    test::TestPDFWriter::Page page;
    page.resources = "/Font << /F1 " + test::TestPDFWriter::ref(helvetica) + " >>";
    page.content = "BT /F1 12 Tf 72 700 Td (Results of the study) Tj 0 -20 Td (   ) Tj 0 -20 Td "
                   "(see Figure 2: the setup) Tj ET";
    writer.addPage(page);
    auto document = platform::PDFDocument::fromBytes(writer.bytes());
    auto attributed = document.page(0).attributedText();
    auto lines = collectPageLines(PageView{attributed, 0, 792});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Results of the study");
    EXPECT_EQ(lines[0].fontSize, 12);
    EXPECT_EQ(lines[0].fontName, "Helvetica");
    EXPECT_EQ(lines[0].quad.page, 1);
    EXPECT_NEAR(lines[0].quad.topLeft.x, 72, 0.5);
    EXPECT_GT(lines[0].quad.topLeft.y, 700);
    EXPECT_LT(lines[0].quad.bottomRight.y, 702);
    EXPECT_EQ(lines[1].text, "Figure 2: the setup");
    const std::u16string pageText = attributed.text.characters;
    EXPECT_EQ(pageText.substr(std::size_t(lines[1].startCharacterIndex), 6), u"Figure");
    EXPECT_GT(lines[0].quad.bottomRight.y, lines[1].quad.topLeft.y);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
