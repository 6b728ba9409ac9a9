#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "tests/pdf/PageGlyphTestSupport.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;
using Traits = PageGlyph::Traits;

namespace {

PageGlyphInventory scanWithNarrowFont(const std::string& content) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Times-Roman", 65, {600, 700});
    writer.addPage({.content = content, .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return scanPages(writer).at(0);
}

PageGlyphInventory scanWithCompositeFont(const std::string& widths, const std::string& content) {
    TestPDFWriter writer;
    int font = writer.compositeFont("Test-CID", widths);
    writer.addPage({.content = content, .resources = "/Font << /C " + TestPDFWriter::ref(font) + " >>"});
    return scanPages(writer).at(0);
}

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

}  // namespace

TEST(PageGlyphScanner, PlacesGlyphsByWidthsSizeAndScale) {
    auto page = scanWithNarrowFont("BT /F1 12 Tf 100 700 Td (AB) Tj ET");
    ASSERT_EQ(page.glyphs.size(), 2u);
    EXPECT_EQ(page.glyphs[0].origin, (Point{100, 700}));
    EXPECT_EQ(page.glyphs[0].baseline, (PageGlyph::Vector{1, 0}));
    EXPECT_NEAR(page.glyphs[0].advance, 7.2, 1e-9);
    EXPECT_EQ(page.glyphs[0].size, 12);
    EXPECT_EQ(page.glyphs[0].code, 'A');
    EXPECT_EQ(page.glyphs[1].origin.y, 700);
    EXPECT_NEAR(page.glyphs[1].origin.x, 107.2, 1e-9);
    EXPECT_NEAR(page.glyphs[1].advance, 8.4, 1e-9);
    EXPECT_EQ(page.fonts, std::vector<std::string>{"Times-Roman"});

    auto scaled = scanWithNarrowFont("BT /F1 12 Tf 50 Tz 100 700 Td (AB) Tj ET");
    ASSERT_EQ(scaled.glyphs.size(), 2u);
    EXPECT_NEAR(scaled.glyphs[0].advance, 3.6, 1e-9);
    EXPECT_NEAR(scaled.glyphs[1].advance, 4.2, 1e-9);
    EXPECT_NEAR(scaled.glyphs[1].origin.x, 103.6, 1e-9);

    auto negative = scanWithNarrowFont("BT /F1 -12 Tf 100 700 Td (A) Tj ET");
    ASSERT_EQ(negative.glyphs.size(), 1u);
    EXPECT_EQ(negative.glyphs[0].baseline, (PageGlyph::Vector{-1, 0}));
    EXPECT_EQ(negative.glyphs[0].size, 12);
}

TEST(PageGlyphScanner, MovesTextByKerningAndSpacing) {
    auto kerned = scanPage("BT /F1 10 Tf [(A) -1000 (B)] TJ ET");
    ASSERT_EQ(kerned.glyphs.size(), 2u);
    EXPECT_NEAR(kerned.glyphs[1].origin.x - kerned.glyphs[0].origin.x, 15, 1e-9);

    auto spaced = scanPage("BT /F1 10 Tf 2 Tw ( A) Tj ET");
    ASSERT_EQ(spaced.glyphs.size(), 2u);
    EXPECT_NEAR(spaced.glyphs[1].origin.x, 5 + 2, 1e-9);
    EXPECT_TRUE(spaced.glyphs[0].traits.contains(Traits::blankCode));

    // The two-byte code 32 of a composite font gets no word spacing.
    auto composite = scanWithCompositeFont("0 [500] 32 [500]", "BT /C 10 Tf 2 Tw <00200000> Tj ET");
    ASSERT_EQ(composite.glyphs.size(), 2u);
    EXPECT_EQ(composite.glyphs[0].code, 32);
    EXPECT_NEAR(composite.glyphs[1].origin.x, 5, 1e-9);
}

TEST(PageGlyphScanner, AThreeByteStringInATwoByteFontGivesOneGlyph) {
    auto page = scanWithCompositeFont("", "BT /C 10 Tf <010203> Tj ET");
    ASSERT_EQ(page.glyphs.size(), 1u);
    EXPECT_EQ(page.glyphs[0].code, 0x0102);
    EXPECT_NEAR(page.glyphs[0].advance, 10, 1e-9);  // default width 1 without /DW
}

TEST(PageGlyphScanner, StopsAtTheGlyphLimitForOnePageOnly) {
    std::string content = "BT /F1 1 Tf " + repeated("(" + std::string(1000, 'a') + ") Tj ", 60) + "(b) Tj ET";
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    std::string resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>";
    writer.addPage({.content = content, .resources = resources});
    writer.addPage({.content = "BT /F1 1 Tf (a) Tj ET", .resources = resources});
    auto pages = scanPages(writer);
    EXPECT_EQ(pages[0].glyphs.size(), PageGlyphScanner::glyphLimit);
    EXPECT_TRUE(pages[0].truncated);
    EXPECT_EQ(pages[1].glyphs.size(), 1u);
    EXPECT_FALSE(pages[1].truncated);
}

TEST(PageGlyphScanner, MarksInvisibleAndClippedGlyphs) {
    auto page = scanPage(
        "BT /F1 10 Tf 3 Tr (a) Tj 7 Tr (a) Tj 0 Tr ET "
        "0 0 100 100 re W n BT /F1 10 Tf 197.5 200 Td (a) Tj -150 -150 Td (a) Tj 50.4 -49 Td (a) Tj ET");
    ASSERT_EQ(page.glyphs.size(), 5u);
    EXPECT_EQ(page.glyphs[0].traits, Traits{Traits::invisible});
    EXPECT_EQ(page.glyphs[1].traits, (Traits{Traits::invisible, Traits::clipMode}));
    EXPECT_TRUE(page.glyphs[2].traits.contains(Traits::clippedOut));   // centre (200, 200)
    EXPECT_FALSE(page.glyphs[3].traits.contains(Traits::clippedOut));  // centre (50, 50)
    EXPECT_FALSE(page.glyphs[4].traits.contains(Traits::clippedOut));  // centre 0.4 right of the clip
}

TEST(PageGlyphScanner, FindsShortRules) {
    struct Case {
        const char* content;
        std::vector<Rect> rules;
    } cases[] = {
        {"5 0 m 10 0 l S", {Rect(5, -0.5, 5, 1)}},
        {"0.05 w 5 0 m 10 0 l S", {Rect(5, -0.05, 5, 0.1)}},
        {"5 0 m 55 0 l S", {}},
        {"0 0 8 1 re f", {Rect(0, 0, 8, 1)}},
        {"0 0 8 2 re f", {}},
        {"0 0 8 1 re S", {}},
        {"0 0 1 1 re 2 2 8 1 re f", {}},
        {"0 0 100 100 re W n 200 200 8 1 re f", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(scanPage(c.content).rules, c.rules) << c.content;
}

TEST(PageGlyphScanner, RecordsPicturesUpToTheLimit) {
    TestPDFWriter writer;
    int image = writer.image();
    std::string resources = "/XObject << /Im " + TestPDFWriter::ref(image) + " >>";
    auto page = scanPage("q 100 0 0 50 10 20 cm /Im Do Q", resources, writer);
    EXPECT_EQ(page.pictures, std::vector<Rect>{Rect(10, 20, 100, 50)});

    auto inlineImage = scanPage("q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q");
    EXPECT_EQ(inlineImage.pictures, std::vector<Rect>{Rect(0, 0, 10, 10)});

    TestPDFWriter many;
    int manyImage = many.image();
    auto crowded = scanPage("10 0 0 10 0 0 cm " + repeated("/Im Do ", 2001),
                            "/XObject << /Im " + TestPDFWriter::ref(manyImage) + " >>", many);
    EXPECT_EQ(crowded.pictures.size(), PageGlyphScanner::pictureLimit);
}

TEST(PageGlyphScanner, AFormCannotLeakItsStateOut) {
    TestPDFWriter writer;
    int other = writer.simpleFont("Courier", 0, std::vector<double>(256, 600));
    int form = writer.form("q /F2 30 Tf 2 0 0 2 0 0 cm BT 1 0 0 1 5 5 Tm (x) Tj",
                           "/Font << /F2 " + TestPDFWriter::ref(other) + " >>");
    auto page = scanPage("BT /F1 10 Tf 100 100 Td (a) Tj /Fm Do (b) Tj ET",
                         "/XObject << /Fm " + TestPDFWriter::ref(form) + " >>", writer);
    ASSERT_EQ(page.glyphs.size(), 3u);
    EXPECT_TRUE(page.glyphs[1].traits.contains(Traits::inForm));
    EXPECT_EQ(page.glyphs[1].font, 1);
    EXPECT_EQ(page.glyphs[2].font, 0);
    EXPECT_EQ(page.glyphs[2].size, 10);
    EXPECT_EQ(page.glyphs[2].origin, (Point{105, 100}));
}

TEST(PageGlyphScanner, LimitsFormNestingAndSkipsFormsThatDrawThemselves) {
    // Seventy forms, each drawing the next and showing one glyph: only the first 63 levels draw.
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    std::string fontResource = "/F1 " + TestPDFWriter::ref(font);
    int next = writer.form("BT /F1 10 Tf (a) Tj ET", "/Font << " + fontResource + " >>");
    for (int level = 69; level >= 1; --level) {
        next = writer.form("BT /F1 10 Tf (a) Tj ET /N Do",
                           "/Font << " + fontResource + " >> /XObject << /N " + TestPDFWriter::ref(next) + " >>");
    }
    auto nested = scanPage("/N Do", "/XObject << /N " + TestPDFWriter::ref(next) + " >>", writer);
    EXPECT_EQ(nested.glyphs.size(), 63u);

    // A form that draws itself twice would otherwise be read 2^63 times.
    TestPDFWriter loop;
    int loopFont = loop.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    int self = loop.nextObject();
    loop.form("BT /F1 10 Tf (a) Tj ET /Self Do /Self Do", "/Font << /F1 " + TestPDFWriter::ref(loopFont) +
                                                           " >> /XObject << /Self " + TestPDFWriter::ref(self) + " >>");
    loop.addPage({.content = "/Self Do /Self Do", .resources = "/XObject << /Self " + TestPDFWriter::ref(self) + " >>"});
    auto selfDrawn = scanPages(loop).at(0);
    EXPECT_EQ(selfDrawn.glyphs.size(), 2u);
    EXPECT_FALSE(selfDrawn.truncated);

    // Two forms drawing each other: the second one's "Do" of the first, still open, is skipped.
    TestPDFWriter cycle;
    std::string cycleFont = "/Font << /F1 " + TestPDFWriter::ref(cycle.simpleFont("Helvetica", 0, {500})) + " >>";
    int first = cycle.nextObject(), second = first + 1;
    cycle.form("BT /F1 10 Tf <00> Tj ET /B Do", cycleFont + " /XObject << /B " + TestPDFWriter::ref(second) + " >>");
    cycle.form("BT /F1 10 Tf <00> Tj ET /A Do", cycleFont + " /XObject << /A " + TestPDFWriter::ref(first) + " >>");
    cycle.addPage({.content = "/A Do", .resources = "/XObject << /A " + TestPDFWriter::ref(first) + " >>"});
    auto cycled = scanPages(cycle).at(0);
    EXPECT_EQ(cycled.glyphs.size(), 2u);
    EXPECT_FALSE(cycled.truncated);

    // Forty forms each drawing the next twice: 2^40 draws without a cap. The page ends at the cap, truncated.
    TestPDFWriter doubling;
    int leaf = doubling.form("0 0 1 1 re f");
    for (int level = 0; level < 40; ++level) {
        leaf = doubling.form("/N Do /N Do", "/XObject << /N " + TestPDFWriter::ref(leaf) + " >>");
    }
    doubling.addPage({.content = "/N Do", .resources = "/XObject << /N " + TestPDFWriter::ref(leaf) + " >>"});
    EXPECT_TRUE(scanPages(doubling).at(0).truncated);
}

TEST(PageGlyphScanner, EndsAPageAtTheOperatorCap) {
    // A form of a thousand operators drawn 10,001 times (below the cap on form draws): the page passes ten million
    // operators in its 9,991st draw and ends there, keeping what it found.
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 0, {500});
    int form = writer.form("BT /F1 1 Tf <00> Tj ET " + repeated("n ", 996), "/Font << /F1 " + TestPDFWriter::ref(font) + " >>");
    auto page = scanPage(repeated("/Fm Do ", 10001), "/XObject << /Fm " + TestPDFWriter::ref(form) + " >>", writer);
    EXPECT_TRUE(page.truncated);
    EXPECT_EQ(page.glyphs.size(), 9991u);
}

TEST(PageGlyphScanner, KeepsStacksBoundedAndBalanced) {
    // Two thousand saves beyond the cap still pair with their restores: the final Q brings back size 10.
    auto page = scanPage("BT /F1 10 Tf q " + repeated("q /F1 20 Tf ", 2000) + repeated("Q ", 2000) + "Q (a) Tj ET");
    ASSERT_EQ(page.glyphs.size(), 1u);
    EXPECT_EQ(page.glyphs[0].size, 10);

    auto marked = scanPage("/Span << /ActualText ( ) >> BDC " + repeated("/X BMC ", 2000) + repeated("EMC ", 2000) +
                           "BT /F1 10 Tf (a) Tj ET EMC BT (b) Tj ET");
    ASSERT_EQ(marked.glyphs.size(), 2u);
    EXPECT_TRUE(marked.glyphs[0].traits.contains(Traits::blankActualText));
    EXPECT_FALSE(marked.glyphs[1].traits.contains(Traits::blankActualText));
}

TEST(PageGlyphScanner, ReadsActualTextOfMarkedContent) {
    TestPDFWriter writer;
    int properties = writer.add("<< /ActualText <FEFF00A0> >>");  // a no-break space
    std::string resources = "/Properties << /P " + TestPDFWriter::ref(properties) + " >>";
    auto page = scanPage(
        "BT /F1 10 Tf "
        "/Span << /ActualText ( ) >> BDC (a) Tj /Span << /MCID 1 >> BDC (b) Tj EMC EMC "
        "/Span << /ActualText (fi) >> BDC (c) Tj EMC "
        "/Span /P BDC (d) Tj EMC "
        "/Span << /ActualText <FEFF200B> >> BDC (e) Tj EMC (f) Tj ET",
        resources, writer);
    ASSERT_EQ(page.glyphs.size(), 6u);
    std::vector<bool> blank;
    for (const auto& glyph : page.glyphs) blank.push_back(glyph.traits.contains(Traits::blankActualText));
    EXPECT_EQ(blank, (std::vector<bool>{true, true, false, true, true, false}));
}

TEST(PageGlyphScanner, KeepsFontIndicesAcrossPages) {
    TestPDFWriter writer;
    int helvetica = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    int times = writer.simpleFont("ABCDEF+Times-Roman", 0, std::vector<double>(256, 500));
    std::string resources = "/Font << /H " + TestPDFWriter::ref(helvetica) + " /T " + TestPDFWriter::ref(times) + " >>";
    writer.addPage({.content = "BT /H 10 Tf (a) Tj ET", .resources = resources});
    writer.addPage({.content = "BT /T 10 Tf (a) Tj /H 10 Tf (b) Tj ET", .resources = resources});
    auto pages = scanPages(writer);
    EXPECT_EQ(pages[0].fonts, std::vector<std::string>{"Helvetica"});
    EXPECT_EQ(pages[1].fonts, (std::vector<std::string>{"Helvetica", "Times-Roman"}));
    EXPECT_EQ(pages[1].glyphs[0].font, 1);
    EXPECT_EQ(pages[1].glyphs[1].font, 0);
    EXPECT_EQ(pages[1].fontExtents.size(), 2u);
    EXPECT_EQ(pages[1].fixedPitchFonts, (std::vector<bool>{true, true}));  // all 256 widths alike
}

TEST(PageGlyphScanner, ShowsNothingWithAnUnknownFont) {
    auto page = scanPage("BT /F1 10 Tf (a) Tj /Missing 12 Tf (b) Tj /F1 10 Tf (c) Tj ET");
    ASSERT_EQ(page.glyphs.size(), 2u);
    EXPECT_NEAR(page.glyphs[1].origin.x, 5, 1e-9);  // the unknown font did not move the text
}
