#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "Quillar/structure/estimator/lines/TextLineBuilder.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::FaceClass;
using platform::PDFPageFont;

// A hand-built page: one character bounds box 6 points apart per unit (none for white space), fonts per unit.
struct HandPage {
    platform::PDFPageAttributedText page;

    HandPage(std::u16string text, std::vector<PDFPageFont> fonts, std::vector<std::int32_t> fontOfUnit = {}) {
        page.text.characters = text;
        for (std::size_t i = 0; i < text.size(); ++i) {
            bool blank = text[i] == u' ' || text[i] == u'\n';
            page.text.characterBounds.push_back(blank ? Rect::null() : Rect(100 + 6.0 * double(i), 500, 5, 10));
        }
        page.fonts = std::move(fonts);
        page.fontOfUnit = fontOfUnit.empty() ? std::vector<std::int32_t>(text.size(), 0) : std::move(fontOfUnit);
    }

    std::optional<estimator::Line> line(std::size_t location, std::size_t length, const PageGlyphJoin* join = nullptr) const {
        estimator::TextLineContext context{page, 2, 792, 10, join, {FaceClass::text, FaceClass::math}};
        return estimator::makeTextLine(context, {location, length});
    }
    std::optional<estimator::Line> line() const { return line(0, page.text.characters.size()); }
};

const PDFPageFont times{"Times-Roman", 10, false};

TEST(TextLineBuilder, FontSizesToTheHalfPoint) {
    struct Case {
        double pointSize;
        double fontSize;
    };
    for (const auto& c : {Case{9.74, 9.5}, Case{9.75, 10}, Case{9.76, 10}}) {
        auto line = HandPage(u"size", {{"Times-Roman", c.pointSize, false}}).line();
        ASSERT_TRUE(line);
        EXPECT_EQ(line->fontSize, c.fontSize) << c.pointSize;
        EXPECT_EQ(line->significantSizes, (std::set<double>{c.fontSize}));
    }
    // Two sizes with equal counts: the larger is the line's; a size of fewer than a quarter is not significant.
    auto tie = HandPage(u"aabb", {{"A", 9, false}, {"B", 12, false}}, {0, 0, 1, 1}).line();
    EXPECT_EQ(tie->fontSize, 12);
    EXPECT_EQ(tie->fontName, "B");
    EXPECT_EQ(tie->significantSizes, (std::set<double>{9, 12}));
    auto minor = HandPage(u"aaaaab", {{"A", 9, false}, {"B", 12, false}}, {0, 0, 0, 0, 0, 1}).line();
    EXPECT_EQ(minor->significantSizes, (std::set<double>{9}));
}

TEST(TextLineBuilder, BoldWhenMoreThanHalfIsBold) {
    std::vector<PDFPageFont> fonts{times, {"Times-Bold", 10, false}, {"CMBX10", 10, true}};
    EXPECT_FALSE(HandPage(u"abcd", fonts, {0, 0, 1, 1}).line()->isBold);
    EXPECT_TRUE(HandPage(u"abcd", fonts, {0, 1, 1, 2}).line()->isBold);
}

TEST(TextLineBuilder, NoLineWithoutTextFontsOrBounds) {
    EXPECT_FALSE(HandPage(u"   ", {times}).line());
    EXPECT_FALSE(HandPage(u"abc", {times}, {-1, -1, -1}).line()) << "no character carries a font";
    for (double size : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(HandPage(u"abc", {{"Times-Roman", size, false}}).line()) << size;
    }
    // A font of unusable size carries nothing; the line takes its size from the rest.
    auto mixed = HandPage(u"abc", {times, {"Broken", std::nan(""), false}}, {0, 1, 1}).line();
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->fontName, "Times-Roman");

    HandPage unbounded(u"abc", {times});
    for (auto& bounds : unbounded.page.text.characterBounds) bounds = Rect::null();
    EXPECT_FALSE(unbounded.line());
    unbounded.page.text.characterBounds[1] = Rect(0, 0, std::numeric_limits<double>::infinity(), 10);
    EXPECT_FALSE(unbounded.line()) << "bounds that are not finite give no line";
    unbounded.page.text.characterBounds[1] = Rect(10, 10, 0, 10);
    EXPECT_FALSE(unbounded.line()) << "no width";
}

TEST(TextLineBuilder, LineFields) {
    HandPage page(u"  Ab c\u2264 \n", {times, {"CMSY10", 10, false}}, {0, 0, 0, 0, 0, 0, 1, 0, 0});
    page.page.text.characterBounds[2] = Rect(10.004, 500, 20, 10.006);
    auto line = page.line();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, u"Ab c\u2264");
    EXPECT_EQ(line->startCharacterIndex, 2);
    EXPECT_EQ(line->pageIndex, 2);
    EXPECT_EQ(line->pageHeight, 792);
    EXPECT_EQ(line->pageBottom, 10);
    EXPECT_EQ(line->quad, (AnnotationPosition{{10, 510.01}, {141, 500}, 3}));
    EXPECT_EQ(line->fontName, "Times-Roman");
    EXPECT_DOUBLE_EQ(line->mathFontRatio, 0.25);
    EXPECT_FALSE(line->legacyText);
    EXPECT_FALSE(line->baseline);
    EXPECT_TRUE(line->units.empty());
    EXPECT_FALSE(line->scriptRuns) << "the page layer has no baseline offsets";
    EXPECT_FALSE(line->sideways);
    EXPECT_TRUE(line->insertedSpaces.empty());
    EXPECT_TRUE(line->droppedGlyphs.empty());
}

TEST(TextLineBuilder, InlineMathWithoutGlyphs) {
    // The math font marks x and "=", so the line asks for its runs; the box comes from the character bounds.
    auto line = HandPage(u"so x = 2", {times, {"CMMI10", 10, false}}, {0, 0, 0, 1, 0, 1, 0, 0}).line();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->mathRuns.size(), 1u);
    EXPECT_EQ(line->mathRuns[0].textOffset, 3);
    EXPECT_EQ(line->mathRuns[0].utf16Length, 5);
    EXPECT_TRUE(HandPage(u"plain words", {times}).line()->mathRuns.empty());
}

TEST(TextLineBuilder, SidewaysWithoutAJoin) {
    HandPage tall(u"abcdef", {times});
    for (std::size_t i = 0; i < 6; ++i) tall.page.text.characterBounds[i] = Rect(100, 500 + 10.0 * double(i), 5, 10);
    EXPECT_TRUE(tall.line()->sideways);
    HandPage shorter(u"abcde", {times});
    for (std::size_t i = 0; i < 5; ++i) shorter.page.text.characterBounds[i] = Rect(100, 500 + 10.0 * double(i), 5, 10);
    EXPECT_FALSE(shorter.line()->sideways) << "fewer than six units";
}

PageGlyph glyphAt(double x, int font = 0) {
    PageGlyph glyph;
    glyph.origin = {x, 502};
    glyph.baseline = {1, 0};
    glyph.advance = 5;
    glyph.size = 10;
    glyph.font = font;
    return glyph;
}

TEST(TextLineBuilder, CombiningArrowMovesWithItsUnit) {
    HandPage page(u"\u20D7v = w", {times, {"CMMI10", 10, false}}, {1, 1, 0, 0, 0, 1});
    PageGlyphJoin join(PageGlyphInventory{}, u"", {});
    join.isReliable = true;
    join.inventory.fonts = {"CMR10", "CMMI10"};
    join.inventory.fontExtents = {{}, {}};
    join.inventory.fixedPitchFonts = {false, false};
    join.inventory.glyphs = {glyphAt(100, 1), glyphAt(106, 1), glyphAt(118), glyphAt(130, 1)};
    join.glyphOfCharacter = {0, 1, -1, 2, -1, 3};
    auto line = page.line(0, 6, &join);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, u"v\u20D7 = w");
    EXPECT_EQ(line->legacyText, u"\u20D7v = w");
    ASSERT_EQ(line->units.size(), 6u);
    EXPECT_EQ(line->units[0].x0, 106);  // v's glyph
    EXPECT_EQ(line->units[1].x0, 100);
    EXPECT_EQ(line->units[0].face, FaceClass::math);
    EXPECT_EQ(line->baseline, 502);
    ASSERT_EQ(line->mathRuns.size(), 1u);
    EXPECT_TRUE(line->mathRuns[0].boxFromGlyphs);
}

// Pages from a PDF file, through the page layer and the glyph scan, as line assembly reads them.
struct GeneratedPage {
    platform::PDFPageAttributedText text;
    std::optional<PageGlyphJoin> join;
    std::vector<estimator::Line> lines;

    explicit GeneratedPage(const std::string& content) {
        test::TestPDFWriter writer;
        int font = writer.simpleFont("Helvetica", 32, std::vector<double>(95, 500));
        writer.addPage({.content = content, .resources = "/Font << /F1 " + test::TestPDFWriter::ref(font) + " >>"});
        std::string bytes = writer.bytes();
        auto page = platform::PDFDocument::fromBytes(bytes).page(0);
        text = page.attributedText();
        PageGlyphScanner scanner;
        join.emplace(scanner.scanPage(platform::PDFContentDocument::fromBytes(bytes).page(0)), text.text.characters,
                     PageGlyphJoin::characterRects(text.text));
        estimator::TextLineContext context{text, 0, page.mediaBox().height(), page.mediaBox().minY(), &*join, {}};
        for (auto range : text.text.lines()) estimator::linesForTextLine(context, {range.location, range.length}, lines);
    }
};

TEST(TextLineBuilder, LinesOfAGeneratedPage) {
    GeneratedPage page("BT /F1 10 Tf 72 700 Td (First line here) Tj ET BT /F1 12 Tf 72 680 Td (Second) Tj ET");
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[0].text, u"First line here");
    EXPECT_EQ(page.lines[1].text, u"Second");
    EXPECT_EQ(page.lines[0].fontSize, 10);
    EXPECT_EQ(page.lines[1].fontSize, 12);
    EXPECT_EQ(page.lines[1].startCharacterIndex, std::int64_t(page.text.text.characters.find(u"Second")));
    for (const auto& line : page.lines) {
        EXPECT_EQ(line.fontName, "Helvetica");
        EXPECT_EQ(line.units.size(), line.text.size());
        EXPECT_EQ(line.pageHeight, 792);
        EXPECT_EQ(line.units[0].x0, 72);
    }
    EXPECT_EQ(page.lines[0].baseline, 700);
    EXPECT_EQ(page.lines[1].baseline, 680);
}

// A join of a hand-built page: unit i drawn by glyph i at (x0 + 6 i, y), none for spaces.
PageGlyphJoin handJoin(const std::u16string& text, std::vector<Point> origins) {
    PageGlyphJoin join(PageGlyphInventory{}, u"", {});
    join.isReliable = true;
    join.inventory.fonts = {"Times-Roman"};
    join.inventory.fontExtents = {{}};
    join.inventory.fixedPitchFonts = {false};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            join.glyphOfCharacter.push_back(-1);
            continue;
        }
        PageGlyph glyph = glyphAt(origins[i].x);
        glyph.origin.y = origins[i].y;
        join.glyphOfCharacter.push_back(std::int32_t(join.inventory.glyphs.size()));
        join.inventory.glyphs.push_back(glyph);
    }
    return join;
}

TEST(TextLineBuilder, HiddenTextSplitsALine) {
    std::u16string text = u"shown hidden shown";
    HandPage page(text, {times});
    std::vector<Point> origins;
    for (std::size_t i = 0; i < text.size(); ++i) origins.push_back({100 + 6.0 * double(i), 502});
    PageGlyphJoin join = handJoin(text, origins);
    join.hiddenRanges = {{6, 6}};
    estimator::TextLineContext context{page.page, 0, 792, 0, &join, {FaceClass::text}};
    std::vector<estimator::Line> lines;
    estimator::linesForTextLine(context, {0, text.size()}, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"shown");
    EXPECT_EQ(lines[1].text, u"shown");
    EXPECT_EQ(lines[1].startCharacterIndex, 13);

    join.hiddenRanges = {{0, text.size()}};
    lines.clear();
    estimator::linesForTextLine(context, {0, text.size()}, lines);
    EXPECT_TRUE(lines.empty()) << "a line inside hidden text disappears";
}

TEST(TextLineBuilder, CaptionBelowARunningTitleBecomesItsOwnLine) {
    // One text line of the page layer: a running title in the top band, then a caption set lower and further left.
    std::u16string title = u"Running Title ";
    std::u16string text = title + u"Figure 3: Results";
    HandPage page(text, {times});
    std::vector<Point> origins;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool caption = i >= title.size();
        origins.push_back({(caption ? 72 : 300) + 6.0 * double(i), caption ? 760.0 : 770.0});
    }
    PageGlyphJoin join = handJoin(text, origins);
    estimator::TextLineContext context{page.page, 0, 792, 0, &join, {FaceClass::text}};
    std::vector<estimator::Line> lines;
    estimator::linesForTextLine(context, {0, text.size()}, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"Running Title");
    EXPECT_EQ(lines[1].text, u"Figure 3: Results");
    EXPECT_EQ(lines[1].startCharacterIndex, 14);
    EXPECT_EQ(lines[1].baseline, 760);

    // Lower on the page it is not split: the two words before the label are cut off as stray words instead.
    for (auto& glyph : join.inventory.glyphs) glyph.origin.y -= 400;
    lines.clear();
    estimator::linesForTextLine(context, {0, text.size()}, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"Figure 3: Results");
    EXPECT_EQ(lines[0].legacyText, std::nullopt);
}

TEST(TextLineBuilder, StrayWordsBeforeACaptionAreCut) {
    std::u16string text = u"see also Figure 3: the results";
    HandPage page(text, {times});
    estimator::TextLineContext context{page.page, 0, 792, 0, nullptr, {}};
    std::vector<estimator::Line> lines;
    estimator::linesForTextLine(context, {0, text.size()}, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, u"Figure 3: the results");
    EXPECT_EQ(lines[0].startCharacterIndex, 9);
}

}  // namespace
}  // namespace quillar
