// The page layer's fonts per character: name, size and bold, read in the same pass as the page text.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace quillar;
using namespace quillar::test;

namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The font of each unit as "name size" (plus " bold"), "-" for none.
std::vector<std::string> fontsByUnit(const platform::PDFPageAttributedText& page) {
    std::vector<std::string> result;
    for (std::size_t unit = 0; unit < page.text.characters.size(); ++unit) {
        const platform::PDFPageFont* font = page.fontAt(unit);
        std::ostringstream out;
        if (font) out << font->name << " " << font->pointSize << (font->boldTrait ? " bold" : "");
        result.push_back(font ? out.str() : "-");
    }
    return result;
}

std::vector<std::string> repeated(const std::string& font, std::size_t count) { return std::vector<std::string>(count, font); }

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> result;
    for (const auto& part : parts) result.insert(result.end(), part.begin(), part.end());
    return result;
}

// The page, checking that the attributed text is the page text itself.
platform::PDFPageAttributedText attributedFirstPage(const TestPDFWriter& writer) {
    auto page = platform::PDFDocument::fromBytes(writer.bytes()).page(0);
    auto attributed = page.attributedText();
    EXPECT_EQ(attributed.text, page.text());
    EXPECT_EQ(attributed.fontOfUnit.size(), attributed.text.characters.size());
    return attributed;
}

std::string fontResources(std::initializer_list<std::pair<const char*, int>> fonts) {
    std::string result = "/Font <<";
    for (const auto& [name, object] : fonts) result += " /" + std::string(name) + " " + TestPDFWriter::ref(object);
    return result + " >>";
}

}  // namespace

TEST(PDFPageFonts, NameSizeAndDescriptorWeightPerUnit) {
    TestPDFWriter writer;
    int plain = writer.simpleFont("Helvetica", 32, std::vector<double>(95, 500));
    // No program to look into: the descriptor's weight decides, and the subset tag is not part of the name.
    int descriptor = writer.add("<< /Type /FontDescriptor /FontName /Frutiger /Flags 32 /FontBBox [0 -200 1000 900] "
                                "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontWeight 700 >>");
    int heavy = writer.simpleFont("ABCDEF+Frutiger", 32, std::vector<double>(95, 500),
                                  "/FontDescriptor " + TestPDFWriter::ref(descriptor));
    // ForceBold (flag bit 19) says bold as well.
    int forced = writer.add("<< /Type /FontDescriptor /FontName /Forced /Flags 262176 /FontBBox [0 -200 1000 900] "
                            "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    int forceBold = writer.simpleFont("Forced", 32, std::vector<double>(95, 500), "/FontDescriptor " + TestPDFWriter::ref(forced));
    writer.addPage({.content = "BT /F1 11 Tf 72 700 Td (Plain) Tj /F2 14 Tf ( Heavy) Tj 0 -20 Td (next) Tj "
                               "0 -20 Td /F3 9 Tf (ok) Tj ET",
                    .resources = fontResources({{"F1", plain}, {"F2", heavy}, {"F3", forceBold}})});
    auto page = attributedFirstPage(writer);
    ASSERT_EQ(page.text.characters, u"Plain Heavy\nnext\nok");
    // A space or line break goes with the word before it, as poppler groups them.
    EXPECT_EQ(fontsByUnit(page), joined({repeated("Helvetica 11", 6), repeated("Frutiger 14 bold", 11),
                                         repeated("Forced 9 bold", 2)}));
    EXPECT_EQ(page.fonts.size(), 3u) << "each distinct font once";
}

TEST(PDFPageFonts, EmbeddedProgramSaysWhetherItIsBold) {
    // Names that say nothing: only the programs tell the bold one from the other.
    std::string boldProgram = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    std::string regularProgram = fileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_FALSE(boldProgram.empty() || regularProgram.empty()) << "fonts-dejavu-core is not installed";
    TestPDFWriter writer;
    int bold = writer.embeddedTrueTypeFont("QRSTUV+Sans1", boldProgram);
    int regular = writer.embeddedTrueTypeFont("QRSTUW+Sans2", regularProgram);
    // A program FreeType cannot read falls back to the descriptor, which here says bold.
    int broken = writer.addStream("/Length1 9", "not fonts");
    int brokenDescriptor = writer.add("<< /Type /FontDescriptor /FontName /Sans3 /Flags 32 /FontBBox [0 -200 1000 900] "
                                      "/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontWeight 800 "
                                      "/FontFile2 " + TestPDFWriter::ref(broken) + " >>");
    int unreadable = writer.simpleFont("Sans3", 32, std::vector<double>(95, 600),
                                       "/FontDescriptor " + TestPDFWriter::ref(brokenDescriptor));
    // A font drawn from a form is found through the form's resources.
    int form = writer.form("BT /G1 10 Tf 0 0 Td (ff) Tj ET", fontResources({{"G1", bold}}), "0 0 100 100");
    writer.addPage({.content = "BT /B 10 Tf 72 700 Td (Ab) Tj /R 10 Tf ( Cd) Tj /U 10 Tf ( Ef) Tj ET "
                               "q 1 0 0 1 72 600 cm /Fm Do Q",
                    .resources = fontResources({{"B", bold}, {"R", regular}, {"U", unreadable}}) +
                                 " /XObject << /Fm " + TestPDFWriter::ref(form) + " >>"});
    auto page = attributedFirstPage(writer);
    ASSERT_EQ(page.text.characters, u"Ab Cd Ef\nff");
    EXPECT_EQ(fontsByUnit(page), joined({repeated("Sans1 10 bold", 3), repeated("Sans2 10", 3),
                                         repeated("Sans3 10 bold", 3), repeated("Sans1 10 bold", 2)}));
}

TEST(PDFPageFonts, MarksHaveNoFontAndSurrogatePairsShareOne) {
    TestPDFWriter writer;
    std::vector<double> widths(256, 500);
    int latin = writer.simpleFont("Helvetica", 0, widths);
    int hebrewMap = writer.toUnicodeCMap("3 beginbfchar\n<61> <05D0>\n<62> <05D1>\n<63> <05D2>\nendbfchar");
    int hebrew = writer.simpleFont("Hebrew", 0, widths, "/ToUnicode " + TestPDFWriter::ref(hebrewMap));
    int mathMap = writer.toUnicodeCMap("1 beginbfchar\n<78> <D835DC00>\nendbfchar");
    int math = writer.simpleFont("MathBold", 0, widths, "/ToUnicode " + TestPDFWriter::ref(mathMap));
    writer.addPage({.content = "BT /L 10 Tf 100 700 Td (ab ) Tj /H 12 Tf (ab) Tj /L 10 Tf ( cd) Tj "
                               "0 -20 Td /M 10 Tf (x) Tj /L 10 Tf (y) Tj ET",
                    .resources = fontResources({{"L", latin}, {"H", hebrew}, {"M", math}})});
    auto page = attributedFirstPage(writer);
    ASSERT_EQ(page.text.characters, u"ab \u202B\u05D1\u05D0\u202C cd\n\U0001D400y");
    // The space after the run goes with the run's last word.
    EXPECT_EQ(fontsByUnit(page),
              joined({repeated("Helvetica 10", 3), {"-"}, repeated("Hebrew 12", 2), {"-"}, {"Hebrew 12"}, repeated("Helvetica 10", 3),
                      repeated("MathBold 10", 2), {"Helvetica 10"}}));
}

// A document that keeps its page texts answers each page with the text a document that reads it afresh gives,
// whichever call read it first.
TEST(PDFPageFonts, KeptPageTextsAreTheTextsRead) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 32, std::vector<double>(95, 500));
    for (const char* words : {"(First page) Tj", "(Second page) Tj"})
        writer.addPage({.content = std::string("BT /F1 12 Tf 72 700 Td ") + words + " ET",
                        .resources = fontResources({{"F1", font}})});
    auto fresh = platform::PDFDocument::fromBytes(writer.bytes());
    auto keeping = platform::PDFDocument::fromBytes(writer.bytes());
    keeping.keepPageTexts();
    EXPECT_EQ(keeping.page(1).text(), fresh.page(1).text());
    EXPECT_EQ(keeping.page(0).attributedText().text, fresh.page(0).attributedText().text);
    for (std::size_t page : {0u, 1u}) {
        EXPECT_EQ(keeping.page(page).text(), fresh.page(page).text());
        EXPECT_EQ(keeping.page(page).attributedText().text, fresh.page(page).text());
    }
    EXPECT_EQ(keeping.page(1).text().characters, u"Second page");
}
