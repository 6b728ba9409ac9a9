#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "tests/pdf/PageGlyphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quillar;
using namespace quillar::test;

namespace {

// Draws code 32, code 33 and code 65 of the font under test at size 1 and gives back the page.
struct FontProbe {
    std::vector<std::string> fonts;
    std::vector<PageGlyphInventory::FontExtent> extents;
    std::vector<bool> fixedPitch;
    std::vector<PageGlyph> glyphs;
};

FontProbe probe(const std::function<int(TestPDFWriter&)>& makeFont, const std::string& text = "( !A)") {
    TestPDFWriter writer;
    int font = makeFont(writer);
    writer.addPage({.content = "BT /X 1 Tf " + text + " Tj ET", .resources = "/Font << /X " + TestPDFWriter::ref(font) + " >>"});
    auto page = scanPages(writer).at(0);
    return {page.fonts, page.fontExtents, page.fixedPitchFonts, page.glyphs};
}

std::vector<double> advances(const FontProbe& p) {
    std::vector<double> out;
    for (const auto& g : p.glyphs) out.push_back(g.advance);
    return out;
}

std::vector<int> blankCodesDrawn(const FontProbe& p) {
    std::vector<int> out;
    for (const auto& g : p.glyphs) {
        if (g.traits.contains(PageGlyph::Traits::blankCode)) out.push_back(g.code);
    }
    return out;
}

}  // namespace

TEST(PageGlyphFonts, RemovesSubsetTagsOnly) {
    struct Case {
        std::string entries, name;
    } cases[] = {
        {"/BaseFont /ABCDEF+Times-Roman", "Times-Roman"}, {"/BaseFont /ABCDEf+Times", "ABCDEf+Times"},
        {"/BaseFont /ABCD1F+Times", "ABCD1F+Times"},      {"/BaseFont /ABCDEF+", "ABCDEF+"},
        {"/Name /F9", "F9"},                              {"", "TrueType"},
    };
    for (const auto& c : cases) {
        auto p = probe([&](TestPDFWriter& w) { return w.add("<< /Type /Font /Subtype /TrueType " + c.entries + " >>"); });
        EXPECT_EQ(p.fonts, std::vector<std::string>{c.name}) << c.entries;
    }
}

TEST(PageGlyphFonts, ReadsSimpleWidthsAndExtents) {
    auto plain = probe([](TestPDFWriter& w) { return w.simpleFont("Times-Roman", 32, {250, 333}); });
    EXPECT_EQ(advances(plain), (std::vector<double>{0.25, 0.333, 0}));

    auto missing = probe([](TestPDFWriter& w) {
        int descriptor = w.add("<< /Type /FontDescriptor /MissingWidth 400 /FontBBox [0 -250 1000 1100] >>");
        return w.simpleFont("Times-Roman", 32, {250, 333}, "/FontDescriptor " + TestPDFWriter::ref(descriptor));
    });
    EXPECT_EQ(advances(missing), (std::vector<double>{0.25, 0.333, 0.4}));
    EXPECT_EQ(missing.extents, (std::vector<PageGlyphInventory::FontExtent>{{1.1, 0.25}}));

    auto deep = probe([](TestPDFWriter& w) {
        int descriptor = w.add("<< /Type /FontDescriptor /FontBBox [0 -20000 1000 1000] >>");
        return w.simpleFont("Times-Roman", 32, {250}, "/FontDescriptor " + TestPDFWriter::ref(descriptor));
    });
    EXPECT_EQ(deep.extents, (std::vector<PageGlyphInventory::FontExtent>{{0.9, 0.3}}));

    auto type3 = probe([](TestPDFWriter& w) { return w.type3Font("0.01 0 0 0.01 0 0", "0 -20 100 80", 65, {50}); }, "(A)");
    EXPECT_EQ(advances(type3), std::vector<double>{0.5});
    ASSERT_EQ(type3.extents.size(), 1u);
    EXPECT_NEAR(type3.extents[0].above, 0.8, 1e-12);
    EXPECT_NEAR(type3.extents[0].below, 0.2, 1e-12);

    auto courier = probe([](TestPDFWriter& w) { return w.simpleFont("Courier-Bold"); });
    EXPECT_EQ(advances(courier), (std::vector<double>{0.6, 0.6, 0.6}));
    EXPECT_TRUE(courier.glyphs[0].traits.contains(PageGlyph::Traits::guessedWidth));
    EXPECT_EQ(courier.fixedPitch, std::vector<bool>{true});
}

TEST(PageGlyphFonts, ReadsCompositeWidths) {
    // 5 3 100 has its last CID below its first: reading stops there, so CID 30 keeps the default width.
    auto p = probe([](TestPDFWriter& w) { return w.compositeFont("Test-CID", "1 [500 600] 10 20 250 5 3 100 30 [900]"); },
                   "<0001000200030010001400150005001E>");
    EXPECT_EQ(advances(p), (std::vector<double>{0.5, 0.6, 1, 0.25, 0.25, 1, 1, 1}));

    auto withDefault = probe([](TestPDFWriter& w) { return w.compositeFont("Test-CID", "", "", "Identity-H", "/DW 750"); },
                             "<0001>");
    EXPECT_EQ(advances(withDefault), std::vector<double>{0.75});
}

TEST(PageGlyphFonts, CapsTheCidsOneWidthArrayAssigns) {
    std::string hostile;
    for (int i = 0; i < 40; ++i) hostile += "0 65535 1000 ";
    auto p = probe([&](TestPDFWriter& w) { return w.compositeFont("Test-CID", hostile + "1 [500]"); }, "<0001>");
    // The cap stops the reading before the last entry: CID 1 keeps the width of the ranges.
    EXPECT_EQ(advances(p), std::vector<double>{1});
}

TEST(PageGlyphFonts, FindsBlankCodesInToUnicode) {
    struct Case {
        std::string sections;
        std::vector<int> blanks;  // among codes 3, 4, 5
    } cases[] = {
        {"1 beginbfchar\n<0003> <0020>\nendbfchar", {3}},
        {"1 beginbfchar\n<0003> <00200020>\nendbfchar", {3}},
        {"1 beginbfchar\n<0003> <0041>\nendbfchar", {}},
        {"1 beginbfchar\n<0003> <020>\nendbfchar", {}},
        {"1 beginbfrange\n<0003> <0005> <0020>\nendbfrange", {3}},
        {"1 beginbfrange\n<0003> <0005> [<0020> <0041> <3000>]\nendbfrange", {3, 5}},
        {"1 beginbfrange\n<0003> <0004> [<0020> <0020> <0020>]\nendbfrange", {3, 4}},
        {"1 beginbfchar\n<0041> <0041>\nendbfchar", {}},
    };
    for (const auto& c : cases) {
        auto p = probe([&](TestPDFWriter& w) { return w.compositeFont("Test-CID", "", c.sections); }, "<000300040005>");
        EXPECT_EQ(blankCodesDrawn(p), c.blanks) << c.sections;
    }
    // A simple font whose CMap has no blank entries has no blank codes, not even 32.
    auto simple = probe([](TestPDFWriter& w) {
        int cmap = w.toUnicodeCMap("1 beginbfchar\n<41> <0041>\nendbfchar");
        return w.simpleFont("Times-Roman", 0, {}, "/ToUnicode " + TestPDFWriter::ref(cmap));
    });
    EXPECT_TRUE(blankCodesDrawn(simple).empty());
    // Truncated in the middle of a section: the codes before the break count.
    EXPECT_EQ(PageGlyphScanner::scanToUnicodeBlanks("beginbfchar <0003> <0020> <0004> <00"), std::unordered_set<int>{3});
}

TEST(PageGlyphFonts, GuessesBlankCodesWithoutToUnicode) {
    struct Case {
        std::string name, extra;
        std::vector<int> blanks;
    } cases[] = {
        {"Times-Roman", "", {32}},
        {"CMSY10", "", {}},
        {"Times-Roman", "/Encoding << /Differences [32 /bullet] >>", {}},
        {"CMSY10", "/Encoding << /Differences [31 /a /space] >>", {32}},
    };
    for (const auto& c : cases) {
        auto p = probe([&](TestPDFWriter& w) { return w.simpleFont(c.name, 0, {}, c.extra); });
        EXPECT_EQ(blankCodesDrawn(p), c.blanks) << c.name << " " << c.extra;
    }

    struct CompositeCase {
        std::string encoding, ordering;
        std::vector<int> blanks;  // among CIDs 1, 32, 96, 231, 633
    } composite[] = {
        {"Identity-H", "Japan1", {1, 231, 633}},
        {"Identity-V", "GB1", {1, 96}},
        {"UniJIS-UCS2-H", "Japan1", {32}},
        {"Identity-H", "Identity", {}},
    };
    for (const auto& c : composite) {
        auto p = probe(
            [&](TestPDFWriter& w) {
                return w.compositeFont("Test-CID", "", "", c.encoding,
                                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (" + c.ordering + ") >>");
            },
            "<00010020006000E70279>");
        EXPECT_EQ(blankCodesDrawn(p), c.blanks) << c.encoding << " " << c.ordering;
    }
    auto embedded = probe(
        [](TestPDFWriter& w) {
            int cmap = w.addStream("/Type /CMap", "");
            return w.compositeFont("Test-CID", "", "", std::to_string(cmap) + " 0 R",
                                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) >>");
        },
        "<000100E7>");
    EXPECT_TRUE(blankCodesDrawn(embedded).empty());
}

TEST(PageGlyphFonts, TellsFixedPitch) {
    struct Case {
        const char* name;
        bool fixed;
    } names[] = {{"SourceCodePro-Regular", true}, {"RobotoMono", true},      {"PTMono-Bold", true},
                 {"CMTT10", true},                {"AmericanTypewriter", false}, {"Monotype Corsiva", false},
                 {"Times-Roman", false}};
    for (const auto& c : names) EXPECT_EQ(isFixedPitchFontName(c.name), c.fixed) << c.name;

    std::vector<double> nearlyUniform(20, 600);
    nearlyUniform[7] = 601;
    auto uniform = probe([&](TestPDFWriter& w) { return w.simpleFont("Times-Roman", 40, nearlyUniform); });
    EXPECT_EQ(uniform.fixedPitch, std::vector<bool>{true});
    auto fifteen = probe([&](TestPDFWriter& w) { return w.simpleFont("Times-Roman", 40, std::vector<double>(15, 600)); });
    EXPECT_EQ(fifteen.fixedPitch, std::vector<bool>{false});
}
