// The drawn sample papers read back through the PDF layer: page count and size, document information, and the
// page text a reader, search and structure recovery see. Page images go to <build>/screenshots/ for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/graphics/TextLayout.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/import/samples/DemoPaper.h"
#include "Quillar/library/import/samples/SamplePapers.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> pageTexts(const std::string& bytes) {
    const auto document = platform::PDFDocument::fromBytes(bytes);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < document.pageCount(); ++i) texts.push_back(utf8(document.page(i).text().characters));
    return texts;
}

void expectLetterPages(const std::string& bytes, const std::string& name) {
    ASSERT_GE(bytes.size(), 5u) << name;
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << name;
    const auto document = platform::PDFDocument::fromBytes(bytes);
    EXPECT_GE(document.pageCount(), 1u) << name;
    EXPECT_LE(document.pageCount(), 8u) << name;
    for (std::size_t i = 0; i < document.pageCount(); ++i) {
        const auto box = document.page(i).mediaBox();
        EXPECT_EQ(box.width(), 612) << name;
        EXPECT_EQ(box.height(), 792) << name;
    }
}

// Page images kept as screenshots, when pdftoppm is there.
void keepPageImages(const std::string& bytes, const std::string& name) {
    test::TemporaryFolder folder;
    test::writeBytes(folder / "paper.pdf", bytes);
    const fs::path prefix = test::screenshotFolder() / name;
    const std::string command = "pdftoppm -r 60 -png '" + (folder / "paper.pdf").string() + "' '" + prefix.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Page text keeps words but may break lines and spaces anywhere: compare with blanks removed.
std::string squeezed(std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\r'; });
    return text;
}

TEST(DemoPaperRender, MainSampleCarriesItsStructureOnItsPages) {
    const auto& sample = DemoPaper::mainSample();
    const std::string bytes = DemoPaper::render(sample);
    expectLetterPages(bytes, "main");
    EXPECT_TRUE(contains(bytes, "/Title (Reflowable Layout for Scientific PDFs)"));
    EXPECT_TRUE(contains(bytes, "/Author (The Quillar team)"));
    const auto pages = pageTexts(bytes);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_TRUE(contains(pages[0], "Reflowable Layout for Scientific PDFs"));
    EXPECT_TRUE(contains(pages[0], "Abstract"));
    EXPECT_TRUE(contains(pages[0], "Written by the Quillar team"));
    EXPECT_TRUE(contains(pages[0], "1  Introduction") || contains(pages[0], "1 Introduction"));
    EXPECT_TRUE(contains(pages[1], "Figure 1."));
    EXPECT_TRUE(contains(pages[2], "Table 1."));
    EXPECT_TRUE(contains(pages[1], "QUILLAR SAMPLE DOCUMENT"));
    EXPECT_TRUE(contains(pages[2], "REFLOWABLE LAYOUT FOR SCIENTIFIC PDFS"));
    std::string all;
    for (const auto& page : pages) all += squeezed(page);
    for (const char* heading : {"1Introduction", "2Whattheenginerecovers", "3Annotationsstayonthepage",
                                "4Thepagebesidethetext", "5Thetext,oncerecovered,isafoundation", "6Whatthissampleisfor",
                                "References", "[9]"})
        EXPECT_TRUE(contains(all, heading)) << heading;
    keepPageImages(bytes, "demo-paper-main");
}

TEST(DemoPaperRender, CompanionsHaveTheirTableOnPageTwo) {
    for (const auto& companion : DemoPaper::companions()) {
        const std::string bytes = DemoPaper::render(companion);
        expectLetterPages(bytes, companion.fileID);
        const auto pages = pageTexts(bytes);
        ASSERT_GE(pages.size(), 2u) << companion.fileID;
        EXPECT_TRUE(contains(pages[1], "Table 1.")) << companion.fileID;
        EXPECT_TRUE(contains(squeezed(pages[1]), squeezed(companion.tableCaption))) << companion.fileID;
    }
    keepPageImages(DemoPaper::render(DemoPaper::companions().front()), "demo-paper-themes");
}

TEST(DemoPaperRender, ALongDocumentStopsAtEightPages) {
    DemoPaper::Document long_ = DemoPaper::mainSample();
    for (int i = 0; i < 8; ++i) long_.pieces.insert(long_.pieces.end(), long_.pieces.begin(), long_.pieces.begin() + 20);
    const auto document = platform::PDFDocument::fromBytes(DemoPaper::render(long_));
    EXPECT_EQ(document.pageCount(), 8u);
}

TEST(DemoPaperRender, AParagraphTallerThanAColumnStillFlows) {
    DemoPaper::Document d = DemoPaper::companions().front();
    std::string huge;
    for (int i = 0; i < 120; ++i) huge += "A sentence that keeps the column busy for a long time. ";
    d.pieces = {{DemoPaper::Piece::Kind::heading, "1  Long"}, {DemoPaper::Piece::Kind::paragraph, huge}};
    const auto pages = pageTexts(DemoPaper::render(d));
    EXPECT_GE(pages.size(), 2u) << "the paragraph is split where the visible text ends";
}

TEST(TextLayout, AnAbsentFamilyFallsBackAndStillDraws) {
    EXPECT_EQ(platform::TextLayout::availableFamily("No Such Family 12345", "sans"), "sans");
    platform::TextLayout layout({platform::TextParagraph{{{"Some text", platform::TextStyle{"No Such Family 12345", 12}}}, {}}},
                                200);
    EXPECT_GT(layout.measuredHeight(), 0);
}

TEST(SamplePapersRender, WelcomePaperAndDemonstrationPDF) {
    test::IsolatedAppFolders folders;
    const auto welcome = SamplePapers::welcomeSamplePDF();
    ASSERT_TRUE(welcome);
    expectLetterPages(*welcome, "welcome");
    const auto pages = pageTexts(*welcome);
    ASSERT_EQ(pages.size(), 3u);
    // The page text shows the running head's double blanks as one, as it does any gap between words.
    EXPECT_TRUE(contains(pages[0], "QUILLAR · WELCOME")) << pages[0].substr(0, 80);
    EXPECT_TRUE(contains(pages[1], "Figure 1."));
    EXPECT_TRUE(contains(pages[2], "References"));
    keepPageImages(*welcome, "welcome-paper");

    const auto one = SamplePapers::renderLetterPDF(1);
    ASSERT_TRUE(one);
    const auto letterPages = pageTexts(*one);
    ASSERT_EQ(letterPages.size(), 1u);
    EXPECT_TRUE(contains(letterPages[0], "Quillar Dual-Pane — Page 1/1")) << letterPages[0];
    EXPECT_EQ(pageTexts(*SamplePapers::renderLetterPDF(6)).size(), 6u);
    EXPECT_FALSE(SamplePapers::renderLetterPDF(0));
}

}  // namespace
}  // namespace quillar
