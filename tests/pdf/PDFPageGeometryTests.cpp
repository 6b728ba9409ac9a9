// Page, box and display space of a page with an offset crop box at each rotation, and the page layer's rectangles
// (text, links, form fields, annotations) landing where the file puts them whatever the rotation.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillar;
using namespace quillar::test;
using platform::PDFDocument;
using platform::PDFLink;
using platform::PDFPageGeometry;

namespace {

void expectNear(const Point& actual, const Point& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
}

void expectNear(const Rect& actual, const Rect& expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), tolerance) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), tolerance) << what;
    EXPECT_NEAR(actual.maxX(), expected.maxX(), tolerance) << what;
    EXPECT_NEAR(actual.maxY(), expected.maxY(), tolerance) << what;
}

// A page with a media box from (0, 0) and a crop box from (50, 60), 200 × 100, turned by `rotate`: "Hi" set at
// (100, 100), a link over (60, 70)-(80, 90), a highlight over (100, 110)-(140, 130) and a text field over
// (150, 120)-(170, 140).
std::string markedPage(int rotate) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica");
    int link = writer.add("<< /Type /Annot /Subtype /Link /Rect [60 70 80 90] /A << /S /URI /URI (https://example.org) >> >>");
    int highlight = writer.add("<< /Type /Annot /Subtype /Highlight /Rect [100 110 140 130] "
                               "/QuadPoints [100 130 140 130 100 110 140 110] /C [1 0 0] >>");
    int field = writer.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [150 120 170 140] >>");
    writer.setCatalogEntries("/AcroForm << /Fields [" + TestPDFWriter::ref(field) + "] >>");
    writer.addPage({.content = "BT /F1 20 Tf 100 100 Td (Hi) Tj ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>",
                    .mediaBox = "0 0 400 400",
                    .cropBox = "50 60 250 160",
                    .rotate = rotate,
                    .extraEntries = "/Annots [" + TestPDFWriter::ref(link) + " " + TestPDFWriter::ref(highlight) + " " +
                                    TestPDFWriter::ref(field) + "]"});
    return writer.bytes();
}

}  // namespace

TEST(PDFPageGeometry, SpacesOfAnOffsetCropBoxAtEachRotation) {
    struct Case {
        int rotation;
        Size displaySize;
        Point cropOrigin;  // page (50, 60) as shown
        Point topRight;    // page (250, 160) as shown
    } cases[] = {
        {0, {200, 100}, {0, 100}, {200, 0}},
        {90, {100, 200}, {0, 0}, {100, 200}},
        {180, {200, 100}, {200, 0}, {0, 100}},
        {270, {100, 200}, {100, 200}, {0, 0}},
    };
    for (const auto& c : cases) {
        const std::string what = "rotation " + std::to_string(c.rotation);
        auto document = PDFDocument::fromBytes(markedPage(c.rotation));
        const PDFPageGeometry geometry = document.page(0).geometry();
        EXPECT_EQ(geometry.cropBox(), Rect(50, 60, 200, 100)) << what;
        EXPECT_EQ(geometry.rotation(), c.rotation) << what;
        EXPECT_EQ(geometry.displaySize(), c.displaySize) << what;
        expectNear(geometry.displayPoint({50, 60}), c.cropOrigin, what);
        expectNear(geometry.displayPoint({250, 160}), c.topRight, what);
        expectNear(geometry.pageToBox().apply(Point{50, 60}), {0, 0}, what);
        EXPECT_EQ(geometry.displayRect(geometry.cropBox()), geometry.displayBounds()) << what;
        for (Point p : {Point{50, 60}, Point{73.25, 141.5}, Point{250, 160}, Point{-1e4, 3e5}}) {
            expectNear(geometry.pagePoint(geometry.displayPoint(p)), p, what + " round trip");
            expectNear(geometry.boxToPage().apply(geometry.pageToBox().apply(p)), p, what + " box round trip");
            expectNear(geometry.displayToBox().apply(geometry.boxToDisplay().apply(p)), p, what + " display round trip");
        }
    }
    // Rotations come in quarter turns; anything else counts as none.
    EXPECT_EQ(PDFPageGeometry(Rect(0, 0, 10, 20), -90).rotation(), 270);
    EXPECT_EQ(PDFPageGeometry(Rect(0, 0, 10, 20), 450).rotation(), 90);
    EXPECT_EQ(PDFPageGeometry(Rect(0, 0, 10, 20), 45).rotation(), 0);
}

TEST(PDFPageGeometry, GlyphsLinksFieldsAndAnnotationsLandWhereTheFilePutsThem) {
    for (int rotation : {0, 90, 180, 270}) {
        const std::string what = "rotation " + std::to_string(rotation);
        auto page = PDFDocument::fromBytes(markedPage(rotation)).page(0);
        auto text = page.text();
        ASSERT_EQ(text.characters, u"Hi") << what;
        // "H" is set from x 100 on the baseline y 100: it starts there and spans the baseline.
        const Rect h = text.characterBounds[0];
        EXPECT_NEAR(h.minX(), 100, 1e-6) << what;
        EXPECT_LT(h.minY(), 100) << what;
        EXPECT_GT(h.maxY(), 110) << what;
        EXPECT_NEAR(text.characterBounds[1].minX(), h.maxX(), 1e-6) << what;

        auto links = page.links();
        ASSERT_EQ(links.size(), 1u) << what;
        expectNear(links[0].rect, Rect(60, 70, 20, 20), 1e-9, what);
        EXPECT_EQ(links[0].target, PDFLink::Target(PDFLink::URI{"https://example.org"})) << what;

        auto fields = page.formWidgetRects();
        ASSERT_EQ(fields.size(), 1u) << what;
        expectNear(fields[0], Rect(150, 120, 20, 20), 1e-9, what);

        auto annotations = page.fileAnnotations();
        ASSERT_EQ(annotations.size(), 3u) << what;
        EXPECT_EQ(annotations[1].subtype, "Highlight");
        EXPECT_EQ(annotations[1].rect, Rect(100, 110, 40, 20)) << what;
    }
}
