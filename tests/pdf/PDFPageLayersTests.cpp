// The two platform PDF layers on files a reader meets in the wild: content behind any standard filter, damaged
// cross-references, encryption under an empty user password. The glyphs and the page text must both come through.
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFDocumentError.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Platform/pdfcontent/PDFContentError.h"
#include "tests/pdf/PDFReaderTestFiles.h"
#include "tests/pdf/PageGlyphTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;

namespace {

const std::string kContent = "BT /F1 10 Tf 100 700 Td (ab) Tj ET";

TestPDFWriter pageWithContent(const std::string& contentEntries, const std::string& content) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    writer.addPage({.content = content,
                    .contentEntries = contentEntries,
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return writer;
}

// Both layers read the page: the scanner finds "ab" at (100, 700) and the page text is "ab".
void expectBothLayersRead(const platform::PDFContentDocument& content, const platform::PDFDocument& document,
                          const std::string& what) {
    ASSERT_EQ(content.pageCount(), 1u) << what;
    PageGlyphScanner scanner;
    auto inventory = scanner.scanPage(content.page(0));
    ASSERT_EQ(inventory.glyphs.size(), 2u) << what;
    EXPECT_EQ(inventory.glyphs[0].origin, (Point{100, 700})) << what;
    EXPECT_EQ(inventory.glyphs[1].code, 'b') << what;
    ASSERT_EQ(document.pageCount(), 1u) << what;
    EXPECT_EQ(document.page(0).text().characters, u"ab") << what;
}

// Opened on its own, and as the one the document shares (after the document has read its page).
void expectBothLayersRead(const std::string& bytes, const std::string& what) {
    expectBothLayersRead(platform::PDFContentDocument::fromBytes(bytes), platform::PDFDocument::fromBytes(bytes), what);
    auto document = platform::PDFDocument::fromBytes(bytes);
    ASSERT_FALSE(document.page(0).mediaBox().isNull()) << what;
    auto shared = document.contentDocument();
    ASSERT_TRUE(shared) << what;
    expectBothLayersRead(*shared, document, what + " (shared)");
}

}  // namespace

TEST(PDFPageLayers, DecodeContentThroughEveryStandardFilter) {
    // The same content stream encoded by hand, chained behind an ASCII filter so the fixture stays text.
    struct Case {
        const char* filter;
        std::string data;
    } cases[] = {
        {"", kContent},
        {"/Filter [/ASCIIHexDecode /LZWDecode]",
         "80108A820179186220188C0405433420610A1BC3E1664100A0C26214C2CD4202295202>"},
        {"/Filter [/ASCIIHexDecode /RunLengthDecode]",
         "214254202F46312031302054662031303020373030205464202861622920546A20455480>"},
        {"/Filter [/ASCII85Decode /FlateDecode]", "Garg^;:'MC<%p.*#Y>,]\"q'KX*0R%hOdMrD&<`mJ)?Kni1C(e~>"},
    };
    for (const auto& c : cases) expectBothLayersRead(pageWithContent(c.filter, c.data).bytes(), c.filter);

    // Data behind an image codec is no content: the page has nothing to scan.
    auto imageCoded = platform::PDFContentDocument::fromBytes(pageWithContent("/Filter /DCTDecode", kContent).bytes());
    PageGlyphScanner scanner;
    EXPECT_TRUE(scanner.scanPage(imageCoded.page(0)).glyphs.empty());
}

TEST(PDFPageLayers, RepairDamagedCrossReferences) {
    std::string bytes = pageWithContent("", kContent).bytes();
    // Bytes slipped in after the header put every offset of the cross-reference table off by a few.
    bytes.insert(bytes.find('\n') + 1, "% a line the table does not know about\n");
    expectBothLayersRead(bytes, "shifted offsets");
}

TEST(PDFPageLayers, OpenFilesEncryptedUnderAnEmptyUserPassword) {
    TemporaryFolder folder;
    auto plain = folder / "plain.pdf", open = folder / "open.pdf", locked = folder / "locked.pdf";
    pageWithContent("", kContent).write(plain);
    ASSERT_EQ(runQpdf({"--encrypt", "", "owner", "256", "--", plain.string(), open.string()}).exitCode, 0);
    ASSERT_EQ(runQpdf({"--encrypt", "secret", "owner", "256", "--", plain.string(), locked.string()}).exitCode, 0);

    expectBothLayersRead(platform::PDFContentDocument::open(open), platform::PDFDocument::open(open), "empty password");
    EXPECT_THROW(platform::PDFContentDocument::open(locked), platform::PDFContentError);
    EXPECT_THROW(platform::PDFDocument::open(locked), platform::PDFDocumentError);
}
