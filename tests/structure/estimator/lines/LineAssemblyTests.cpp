#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/structure/estimator/lines/GlyphJoinFacts.h"
#include "Quillar/structure/estimator/lines/LineAssembly.h"
#include "tests/support/TexStylePage.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using test::TexStylePage;

struct AssembledDocument {
    std::string bytes;
    platform::PDFDocument document;
    platform::PDFContentDocument content;

    explicit AssembledDocument(const test::TestPDFWriter& writer)
        : bytes(writer.bytes()), document(platform::PDFDocument::fromBytes(bytes)),
          content(platform::PDFContentDocument::fromBytes(bytes)) {}

    estimator::AssembledPage assemble(std::size_t index, const estimator::PageLineRecognizer& recognize = {}) {
        PageGlyphScanner scanner;
        auto contentPage = content.page(index);
        return estimator::assembleLines(document.page(index), &contentPage, std::int64_t(index), &scanner, recognize);
    }
    std::u16string pageText(std::size_t index) const { return document.page(index).text().characters; }
};

// A page set as TeX sets it: a bold heading, body lines in CMR10, and the constructions line assembly repairs.
struct TexPage {
    static constexpr double left = 72;
    test::TestPDFWriter writer;

    TexPage() {
        TexStylePage tex(writer);
        tex.text(TexStylePage::cmbx12, 12, left, 720, "Results");
        tex.text(TexStylePage::cmr10, 10, left, 700, "The first line of text");
        // \'e: the accent moved left by a kern, drawn, then a kern back so the e sits under it.
        tex.textArray(TexStylePage::cmr10, 10, left, 686, "[(caf) 27.8 (\\023) 472.2 (e)]");
        // An acute drawn after its letter in its own text object, its middle half a point inside the e's right edge.
        double de = TexStylePage::width(TexStylePage::cmr10, 10, "de");
        tex.text(TexStylePage::cmr10, 10, left, 672, "de").code(TexStylePage::cmr10, 10, left + de - 0.5 - 2.5, 672, 19);
        // \_ drawn as a rule on the baseline between a and b.
        double a = TexStylePage::width(TexStylePage::cmr10, 10, "a");
        tex.textArray(TexStylePage::cmr10, 10, left, 658, "[(a) -500 (b)]").rule(left + a + 1, 658, 3, 0.4);
        // \pmb{x}: the x drawn three times a quarter point apart.
        for (double shift : {0.0, 0.25, 0.5}) tex.text(TexStylePage::cmmi10, 10, left + shift, 644, "x");
        // a − b with the minus from CMSY10, which the page text leaves out.
        double x = TexStylePage::width(TexStylePage::cmmi10, 10, "a");
        tex.text(TexStylePage::cmmi10, 10, left, 630, "a").code(TexStylePage::cmsy10, 10, left + x + 2.2, 630, 0);
        tex.text(TexStylePage::cmmi10, 10, left + x + 2.2 + 7.78 + 2.2, 630, "b");
        tex.addPage();
        for (int rotate : {0, 90}) {
            tex.text(TexStylePage::cmbx12, 12, left, 720, "Results");
            tex.text(TexStylePage::cmr10, 10, left, 700, "The first line of text");
            tex.addPage(rotate);
        }
    }
};

std::vector<std::u16string> textsOf(const std::vector<estimator::Line>& lines) {
    std::vector<std::u16string> texts;
    for (const auto& line : lines) texts.push_back(line.text);
    return texts;
}

TEST(LineAssembly, LinesOfATexPage) {
    TexPage tex;
    AssembledDocument document(tex.writer);
    std::u16string pageText = document.pageText(0);
    ASSERT_NE(pageText.find(u"de\u00B4"), std::u16string::npos) << "the page text keeps the spacing acute";
    ASSERT_EQ(pageText.find(u'\u2212'), std::u16string::npos) << "the page text leaves the minus out";

    auto page = document.assemble(0);
    ASSERT_TRUE(page.join);
    EXPECT_TRUE(page.join->isReliable);
    const auto& lines = page.lines;
    ASSERT_EQ(textsOf(lines), (std::vector<std::u16string>{u"Results", u"The first line of text", u"cafe\u0301", u"de\u0301",
                                                           u"a_b", u"x", u"a b"}))
        << utf8(pageText);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        EXPECT_EQ(line.units.size(), line.text.size()) << i;
        EXPECT_EQ(pageText.substr(std::size_t(line.startCharacterIndex), 1), line.legacyText.value_or(line.text).substr(0, 1))
            << i;
        EXPECT_EQ(line.pageHeight, 792);
    }
    EXPECT_EQ(lines[0].fontName, "CMBX12");
    EXPECT_EQ(lines[0].fontSize, 12);
    for (std::size_t body : {1, 2, 3, 4}) {
        EXPECT_EQ(lines[body].fontName, "CMR10") << body;
        EXPECT_EQ(lines[body].fontSize, 10) << body;
    }
    EXPECT_EQ(lines[1].baseline, 700);
    EXPECT_EQ(lines[2].baseline, 686);
    EXPECT_EQ(lines[6].baseline, 630);
    EXPECT_EQ(lines[4].legacyText, u"a b");
    EXPECT_NEAR(lines[4].units[1].x1 - lines[4].units[1].x0, 3, 1e-9);

    // Faces: the body font is text, the math italic math, the bold heading a style.
    auto faces = estimator::pageFaceClasses(*page.join);
    const auto& fonts = page.join->inventory.fonts;
    auto faceOf = [&](const std::string& name) {
        auto at = std::find(fonts.begin(), fonts.end(), name);
        return at == fonts.end() ? estimator::FaceClass::unknown : faces[std::size_t(at - fonts.begin())];
    };
    EXPECT_EQ(faceOf("CMR10"), estimator::FaceClass::text);
    EXPECT_EQ(faceOf("CMMI10"), estimator::FaceClass::math);
    EXPECT_EQ(faceOf("CMBX12"), estimator::FaceClass::italic);

    // The overprinted x is kept once; none of its copies counts as a dropped glyph.
    EXPECT_TRUE(lines[5].droppedGlyphs.empty());
    // The minus is a dropped glyph of its line, named from the TeX symbol font.
    ASSERT_EQ(lines[6].droppedGlyphs.size(), 1u);
    EXPECT_EQ(lines[6].droppedGlyphs[0].symbol, u"\u2212");
}

TEST(LineAssembly, ARotatedPageHasLinesButNoJoin) {
    TexPage tex;
    AssembledDocument document(tex.writer);
    auto upright = document.assemble(1);
    auto rotated = document.assemble(2);
    EXPECT_TRUE(upright.join);
    EXPECT_FALSE(rotated.join);
    EXPECT_EQ(textsOf(rotated.lines), textsOf(upright.lines));
    for (const auto& line : rotated.lines) {
        EXPECT_TRUE(line.droppedGlyphs.empty());
        EXPECT_FALSE(line.baseline);
        EXPECT_TRUE(line.units.empty());
    }
}

TEST(LineAssembly, NoLinesWithoutText) {
    test::TestPDFWriter writer;
    writer.addPage({.content = "0 0 10 10 re f"});
    AssembledDocument document(writer);
    auto page = document.assemble(0);
    EXPECT_TRUE(page.lines.empty());
    EXPECT_FALSE(page.join);
    // Without a scanner the lines come from the page text alone.
    TexPage tex;
    AssembledDocument texDocument(tex.writer);
    auto plain = estimator::assembleLines(texDocument.document.page(1), nullptr, 1, nullptr);
    EXPECT_FALSE(plain.join);
    EXPECT_EQ(textsOf(plain.lines), (std::vector<std::u16string>{u"Results", u"The first line of text"}));
}

// Lines whose words sit closer than the page layer's word break.
test::TestPDFWriter gluedPage(bool glued) {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    const char* sentences[] = {"Words placed closely on this line", "Another sentence set without spaces",
                               "The third line reads the same way", "Short"};
    double y = 700;
    for (const char* sentence : sentences) {
        std::string array = "[(";
        for (const char* c = sentence; *c; ++c) array += *c == ' ' ? (glued ? std::string(") -60 (") : std::string(") -333 (")) : std::string(1, *c);
        tex.textArray(TexStylePage::cmr10, 10, 72, y, array + ")]");
        y -= 14;
    }
    tex.addPage();
    return writer;
}

TEST(LineAssembly, GluedPagesAreRespacedFromRecognition) {
    auto writer = gluedPage(true);
    AssembledDocument document(writer);
    ASSERT_EQ(document.pageText(0).find(u' '), std::u16string::npos) << "the page text has no spaces";
    int calls = 0;
    auto recognize = [&](const platform::PDFPage&) {
        ++calls;
        return std::vector<std::u16string>{u"Words placed closely on this line", u"Another sentence set without spaces",
                                           u"Something else entirely here"};
    };
    auto page = document.assemble(0, recognize);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(page.lines.size(), 4u);
    EXPECT_EQ(page.lines[0].text, u"Words placed closely on this line");
    EXPECT_EQ(page.lines[0].insertedSpaces, (std::vector<std::int64_t>{5, 12, 20, 23, 28}));
    EXPECT_EQ(page.lines[0].units.size(), page.lines[0].text.size());
    EXPECT_EQ(page.lines[1].text, u"Another sentence set without spaces");
    EXPECT_EQ(page.lines[2].text, u"Thethirdlinereadsthesameway") << "no recognised line matches it";
    EXPECT_TRUE(page.lines[2].insertedSpaces.empty());

    auto spacedWriter = gluedPage(false);
    AssembledDocument spaced(spacedWriter);
    calls = 0;
    auto unglued = spaced.assemble(0, recognize);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(unglued.lines[0].text, u"Words placed closely on this line");
}

}  // namespace
}  // namespace quillar
