// A page's links and the file's own annotations: where links lead (and which lead nowhere anyone may go), what an
// annotation's dictionary says, and annotations hidden by the reader in this document and its siblings.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;
using platform::Bitmap;
using platform::PDFDestination;
using platform::PDFDocument;
using platform::PDFFileAnnotation;
using platform::PDFLink;
using platform::PDFRenderAnnotations;

namespace {

std::string ref(int object) { return TestPDFWriter::ref(object); }

std::string linkAt(int x, const std::string& target) {
    return "<< /Type /Annot /Subtype /Link /Rect [" + std::to_string(x) + " 700 " + std::to_string(x + 20) +
           " 720] " + target + " >>";
}

// The colour of the pixel at a page point, drawn at scale 1 over the whole page as shown.
struct Pixel {
    int blue, green, red;
    bool isWhite() const { return blue == 255 && green == 255 && red == 255; }
};
Pixel pixelAt(const Bitmap& bitmap, const Point& display) {
    const std::uint8_t* p = bitmap.row(static_cast<int>(display.y)) + 4 * static_cast<int>(display.x);
    return {p[0], p[1], p[2]};
}

}  // namespace

TEST(PDFLinks, DestinationsAddressesAndActionsNobodyMayRun) {
    TestPDFWriter writer;
    // The first page, with a crop box from (50, 60), is where the links lead; the second holds them.
    const int target = writer.addPage({.cropBox = "50 60 562 752"});
    int names = writer.add("<< /Names [(chapter) [" + ref(target) + " /XYZ 70 500 0]] >>");
    writer.setCatalogEntries("/Names << /Dests " + ref(names) + " >>");
    std::vector<std::string> links = {
        linkAt(0, "/Dest [" + ref(target) + " /XYZ 100 700 0]"),
        linkAt(30, "/Dest (chapter)"),
        linkAt(60, "/A << /S /URI /URI (https://example.org) >>"),
        linkAt(90, "/A << /S /Launch /F (calc.exe) >>"),
        linkAt(120, "/A << /S /JavaScript /JS (app.alert\\(1\\)) >>"),
        linkAt(150, "/A << /S /GoToR /F (other.pdf) /D [0 /Fit] >>"),
        linkAt(180, "/Dest [5 /Fit]"),          // past the last page
        linkAt(210, "/Dest (nowhere)"),          // a name the document does not hold
        linkAt(240, "/A << /S /Named /N /NextPage >>"),
    };
    std::string annots;
    for (const auto& link : links) annots += ref(writer.add(link)) + " ";
    writer.addPage({.extraEntries = "/Annots [" + annots + "]"});
    auto document = PDFDocument::fromBytes(writer.bytes());
    ASSERT_EQ(document.pageCount(), 2u);
    auto found = document.page(1).links();
    const std::vector<PDFLink> expected = {
        {Rect(0, 700, 20, 20), PDFDestination{0, Point{100, 700}}},
        {Rect(30, 700, 20, 20), PDFDestination{0, Point{70, 500}}},
        {Rect(60, 700, 20, 20), PDFLink::URI{"https://example.org"}},
        {Rect(90, 700, 20, 20), PDFLink::Ignored{}},
        {Rect(120, 700, 20, 20), PDFLink::Ignored{}},
        {Rect(150, 700, 20, 20), PDFLink::Ignored{}},
        {Rect(240, 700, 20, 20), PDFLink::Ignored{}},
    };
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(document.page(0).links().empty());
}

TEST(PDFLinks, OnlyWebAndMailAddressesMayBeOpened) {
    struct Case {
        const char* uri;
        bool openable;
    } cases[] = {
        {"https://example.org", true}, {"HTTP://example.org/a?b", true}, {"mailto:someone@example.org", true},
        {"https://", false}, {"https:///etc/passwd", false}, {"http:relative", false}, {"mailto:", false},
        {"file:///etc/passwd", false}, {"quillar-zozudu://open?doc=1", false}, {"quillar://pair?v=1", false},
        {"javascript:alert(1)", false}, {"example.org", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PDFLink::isOpenableURI(c.uri), c.openable) << c.uri;
}

TEST(PDFFileAnnotations, DictionariesReadBackExactly) {
    TestPDFWriter writer;
    std::vector<std::string> annotations = {
        "<< /Type /Annot /Subtype /Highlight /NM (m1) /T (Quillar) /C [0.825 0.825 0.65] /CA 0.35 /Rect [100 600 200 620] "
        "/QuadPoints [100 620 200 620 100 600 200 600 110 640 210 640 110 630] >>",
        "<< /Type /Annot /Subtype /Underline /F 2 /C [0.5] /Rect [10 10 20 20] /QuadPoints [1 2 3] >>",
        "<< /Type /Annot /Subtype /Square /F 4 /C [0 1 0 0.5] /C [1 0 0 0] /CA 7 /Rect [30 40 10 20] >>",
        "<< /Type /Annot /Subtype /Text /C [] /Rect [1 2 3] >>",  // no usable rectangle
        "<< /Type /Annot /Rect [0 0 1 1] >>",                     // no subtype
        "<< /Type /Annot /Subtype /Ink /C [1 2 /x] /Rect [0 0 1 1] >>",
    };
    std::string annots;
    for (const auto& annotation : annotations) annots += ref(writer.add(annotation)) + " ";
    writer.addPage({.extraEntries = "/Annots [" + annots + " 42]"});
    auto read = PDFDocument::fromBytes(writer.bytes()).page(0).fileAnnotations();
    std::vector<PDFFileAnnotation> expected(4);
    expected[0] = {.position = 0, .subtype = "Highlight", .name = "m1", .userName = "Quillar",
                   .rgb = PDFFileAnnotation::RGB{0.825, 0.825, 0.65}, .alpha = 0.35,
                   .quadPoints = {{100, 620}, {200, 620}, {100, 600}, {200, 600}, {110, 640}, {210, 640}, {110, 630}},
                   .rect = Rect(100, 600, 100, 20)};
    expected[1] = {.position = 1, .subtype = "Underline", .rgb = PDFFileAnnotation::RGB{0.5, 0.5, 0.5},
                   .quadPoints = {{1, 2}}, .rect = Rect(10, 10, 10, 10), .hidden = true};
    // CMYK (1, 0, 0, 0) is cyan; an alpha above 1 is 1; a rectangle written backwards is standardised.
    expected[2] = {.position = 2, .subtype = "Square", .rgb = PDFFileAnnotation::RGB{0, 1, 1}, .alpha = 1,
                   .rect = Rect(10, 20, 20, 20)};
    expected[3] = {.position = 5, .subtype = "Ink", .rect = Rect(0, 0, 1, 1)};
    EXPECT_EQ(read, expected);
}

TEST(PDFFileAnnotations, HiddenInEveryDrawingOfTheDocumentAndItsSiblingsUntilShownAgain) {
    for (int rotation : {0, 90}) {
        const std::string what = "rotation " + std::to_string(rotation);
        TestPDFWriter writer;
        int link = writer.add(linkAt(10, "/A << /S /URI /URI (https://example.org) >>"));
        int highlight = writer.add("<< /Type /Annot /Subtype /Highlight /NM (m1) /C [0 0 1] /CA 1 "
                                   "/Rect [100 600 200 620] /QuadPoints [100 620 200 620 100 600 200 600] >>");
        writer.addPage({.content = "0 g 300 300 20 20 re f", .mediaBox = "0 0 612 792", .cropBox = "50 60 562 752",
                        .rotate = rotation, .extraEntries = "/Annots [" + ref(link) + " " + ref(highlight) + "]"});
        auto document = PDFDocument::fromBytes(writer.bytes());
        auto sibling = document.sibling();
        auto page = document.page(0), siblingPage = sibling.page(0);
        const auto geometry = page.geometry();
        const Point mark = geometry.displayPoint({150, 610}), content = geometry.displayPoint({310, 310});
        auto draw = [&](const platform::PDFPage& p, PDFRenderAnnotations annotations) {
            auto bitmap = p.render(geometry.displayBounds(), 1, annotations);
            EXPECT_TRUE(bitmap) << what;
            return bitmap ? *bitmap : Bitmap{};
        };

        const Bitmap shown = draw(page, PDFRenderAnnotations::shown);
        ASSERT_FALSE(pixelAt(shown, mark).isWhite()) << what;
        EXPECT_TRUE(pixelAt(draw(page, PDFRenderAnnotations::none), mark).isWhite()) << what;
        EXPECT_EQ(pixelAt(draw(page, PDFRenderAnnotations::none), content).red, 0) << what;

        EXPECT_EQ(document.pageRevision(0), 0u);
        EXPECT_FALSE(document.setFileAnnotationHidden(0, 2, true)) << "no annotation there";
        EXPECT_FALSE(document.setFileAnnotationHidden(3, 1, true)) << "no such page";
        EXPECT_TRUE(document.setFileAnnotationHidden(0, 1, true));
        EXPECT_FALSE(document.setFileAnnotationHidden(0, 1, true)) << "already hidden";
        EXPECT_TRUE(page.fileAnnotations()[1].hidden);
        EXPECT_FALSE(page.fileAnnotations()[0].hidden);
        const Bitmap hidden = draw(page, PDFRenderAnnotations::shown);
        EXPECT_TRUE(pixelAt(hidden, mark).isWhite()) << what;
        EXPECT_EQ(pixelAt(hidden, content).red, 0) << what;
        EXPECT_TRUE(pixelAt(draw(siblingPage, PDFRenderAnnotations::shown), mark).isWhite()) << what;
        // A sibling made after the change hides it too.
        EXPECT_TRUE(pixelAt(draw(document.sibling().page(0), PDFRenderAnnotations::shown), mark).isWhite()) << what;

        EXPECT_TRUE(sibling.setFileAnnotationHidden(0, 1, false));
        EXPECT_EQ(document.pageRevision(0), 2u);
        EXPECT_EQ(sibling.pageRevision(0), 2u);
        EXPECT_EQ(draw(page, PDFRenderAnnotations::shown).pixels, shown.pixels) << what;
        EXPECT_EQ(draw(siblingPage, PDFRenderAnnotations::shown).pixels, shown.pixels) << what;
        EXPECT_FALSE(page.fileAnnotations()[1].hidden);
    }
}
