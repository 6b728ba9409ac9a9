#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace quillar;
using namespace quillar::test;

namespace {

struct RGB {
    int red = 0, green = 0, blue = 0;
};

RGB pixelAt(const platform::Bitmap& bitmap, int x, int y) {
    const std::uint8_t* p = bitmap.row(y) + 4 * x;
    return {p[2], p[1], p[0]};
}

void expectNear(RGB actual, RGB expected, int tolerance, const std::string& where) {
    EXPECT_LE(std::abs(actual.red - expected.red), tolerance) << where << " red " << actual.red << " vs " << expected.red;
    EXPECT_LE(std::abs(actual.green - expected.green), tolerance) << where << " green " << actual.green << " vs " << expected.green;
    EXPECT_LE(std::abs(actual.blue - expected.blue), tolerance) << where << " blue " << actual.blue << " vs " << expected.blue;
}

RGB dark(RGB c) {
    const auto& t = SoftDarkTransform::darkTable();
    return {t[c.red], t[c.green], t[c.blue]};
}
RGB kept(RGB c) {
    const auto& t = SoftDarkTransform::keptTable();
    return {t[c.red], t[c.green], t[c.blue]};
}
const RGB white{255, 255, 255};

// An RGB image XObject of width × height pixels, each given by `colour(x, y)` (y from the top).
template <typename Colour>
int rgbImage(TestPDFWriter& writer, int width, int height, Colour colour) {
    std::string data;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            RGB c = colour(x, y);
            data += static_cast<char>(c.red);
            data += static_cast<char>(c.green);
            data += static_cast<char>(c.blue);
        }
    return writer.addStream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                std::to_string(height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                            data);
}

struct Fixture {
    std::shared_ptr<SoftDarkPDFDocument> document;
    std::shared_ptr<SoftDarkPDFPage> page;
};

Fixture open(const TestPDFWriter& writer) {
    Fixture f;
    f.document = SoftDarkPDFDocument::fromBytes(writer.bytes());
    if (f.document) f.page = f.document->page(0);
    return f;
}

// A page of `content` with Helvetica as /F1 and the given XObjects.
Fixture pageWith(TestPDFWriter& writer, const std::string& content, const std::string& xobjects = "",
                 TestPDFWriter::Page page = {}) {
    int font = writer.simpleFont("Helvetica");
    page.content = content;
    page.resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >> /XObject << " + xobjects + " >>";
    writer.addPage(page);
    return open(writer);
}

Rect fullPage(const SoftDarkPDFPage& page) { return Rect(0, 0, page.displaySize().width, page.displaySize().height); }

}  // namespace

TEST(SoftDarkBake, TurnsBlackTextOnWhiteIntoLightInkOnDarkPaper) {
    TestPDFWriter writer;
    auto f = pageWith(writer, "BT /F1 72 Tf 100 600 Td (IIII) Tj ET");
    ASSERT_TRUE(f.page);
    SoftDarkPDFPage::BakeTimings timings;
    auto baked = f.page->bakeBitmap(fullPage(*f.page), 1, &timings);
    ASSERT_TRUE(baked.image);
    EXPECT_TRUE(baked.cacheable);
    EXPECT_EQ(baked.image->width, 612);
    EXPECT_EQ(baked.image->height, 792);
    EXPECT_TRUE(f.page->contentRegions().rects.empty());
    // Paper at 0.12, the inside of the strokes at 0.86, within one step of 8 bits.
    expectNear(pixelAt(*baked.image, 10, 10), {31, 31, 31}, 1, "paper");
    int brightest = 0;
    for (int y = 180; y < 200; ++y)
        for (int x = 100; x < 300; ++x) brightest = std::max(brightest, pixelAt(*baked.image, x, y).green);
    EXPECT_NEAR(brightest / 255.0, 0.86, 1 / 255.0);
    EXPECT_GT(timings.renderMs, 0);
    // The flag of the bake does not outlive it.
    EXPECT_FALSE(SoftDarkPDF::isBakingPageBitmap());
}

TEST(SoftDarkBake, KeepsAColourPhotoInItsColoursDimmed) {
    TestPDFWriter writer;
    const RGB photo{200, 60, 40};
    int image = rgbImage(writer, 2, 2, [&](int, int) { return photo; });
    auto f = pageWith(writer, "q 200 0 0 100 150 300 cm /Ph Do Q", "/Ph " + TestPDFWriter::ref(image));
    auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
    ASSERT_TRUE(baked.image);
    // The photo lies at (150, 392)…(350, 492) as shown; its rectangle grown by half a point is kept.
    auto regions = f.page->contentRegions();
    ASSERT_EQ(regions.rects.size(), 1u);
    EXPECT_EQ(regions.rects[0], Rect(149.5, 391.5, 201, 101));
    expectNear(pixelAt(*baked.image, 250, 440), kept(photo), 2, "photo");
    expectNear(pixelAt(*baked.image, 149, 440), kept(white), 0, "kept margin");
    expectNear(pixelAt(*baked.image, 148, 440), dark(white), 0, "outside");
    expectNear(pixelAt(*baked.image, 250, 390), dark(white), 0, "above");

    // A tile of the page keeps the part of the photo inside it, at its own pixels.
    auto tile = f.page->bakeBitmap(Rect(300, 400, 100, 50), 2);
    ASSERT_TRUE(tile.image);
    EXPECT_TRUE(tile.cacheable);
    expectNear(pixelAt(*tile.image, 10, 10), kept(photo), 2, "tile photo");
    expectNear(pixelAt(*tile.image, 150, 10), dark(white), 0, "tile outside");
}

TEST(SoftDarkBake, KeepsOnlyThePicturesInsideAFullPageScan) {
    // A scanned page, 4 points a pixel: white paper, lines of black text, and a coloured photograph.
    TestPDFWriter writer;
    const RGB photo{200, 60, 40};
    auto inPhoto = [](int x, int y) { return x >= 40 && x < 110 && y >= 40 && y < 90; };
    auto onTextLine = [](int x, int y) { return x >= 20 && x < 130 && y >= 120 && y < 180 && y % 4 == 0; };
    int scan = rgbImage(writer, 153, 198, [&](int x, int y) {
        if (inPhoto(x, y)) return photo;
        if (onTextLine(x, y)) return RGB{0, 0, 0};
        return white;
    });
    auto f = pageWith(writer, "q 612 0 0 792 0 0 cm /Scan Do Q", "/Scan " + TestPDFWriter::ref(scan));
    auto content = f.page->contentRegions();
    EXPECT_TRUE(content.rects.empty());
    EXPECT_TRUE(content.droppedFullPageImage);

    auto baked = f.page->bakeBitmap(fullPage(*f.page), 2);
    ASSERT_TRUE(baked.image);
    expectNear(pixelAt(*baked.image, 2 * 300, 2 * 250), kept(photo), 2, "photo");
    expectNear(pixelAt(*baked.image, 2 * 300, 2 * 20), dark(white), 1, "paper of the scan");
    expectNear(pixelAt(*baked.image, 2 * 300, 2 * (4 * 140) + 3), dark({0, 0, 0}), 2, "text of the scan");
    // The pictures found are remembered on the page (page space) and cover the photograph alone.
    auto raster = f.page->cachedRasterRegions();
    ASSERT_TRUE(raster);
    ASSERT_FALSE(raster->empty());
    for (const Rect& r : *raster) {
        EXPECT_TRUE(r.insetBy(-8, -8).contains(Rect(160, 792 - 360, 280, 200))) << r.minX() << "," << r.minY();
        EXPECT_GT(r.minY(), 312);  // nothing of the text lines below it
    }
    // A second bake uses them as they are.
    auto again = f.page->bakeBitmap(fullPage(*f.page), 2);
    ASSERT_TRUE(again.image);
    EXPECT_EQ(again.image->pixels, baked.image->pixels);
}

TEST(SoftDarkBake, TurnsAFullPageBackgroundDark) {
    TestPDFWriter writer;
    int background = writer.form("0.2 0.4 0.9 rg 0 0 612 792 re f", "", "0 0 612 792");
    auto f = pageWith(writer, "/Bg Do BT /F1 24 Tf 100 600 Td (Text) Tj ET", "/Bg " + TestPDFWriter::ref(background));
    auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
    ASSERT_TRUE(baked.image);
    EXPECT_TRUE(f.page->contentRegions().rects.empty());
    expectNear(pixelAt(*baked.image, 20, 20), dark({51, 102, 230}), 1, "background");
}

TEST(SoftDarkBake, TellsBlankPagesFromFailedDrawings) {
    {
        TestPDFWriter writer;
        auto f = pageWith(writer, "");
        auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
        ASSERT_TRUE(baked.image);
        EXPECT_FALSE(baked.cacheable);
        // A tile is never tested for blankness.
        auto tile = f.page->bakeBitmap(Rect(0, 0, 100, 100), 1);
        ASSERT_TRUE(tile.image);
        EXPECT_TRUE(tile.cacheable);
    }
    {
        // Text that draws nothing: the page has text, yet its drawing is blank, so the drawing is taken as failed.
        TestPDFWriter writer;
        auto f = pageWith(writer, "BT 3 Tr /F1 12 Tf 100 700 Td (Hidden words) Tj ET");
        auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
        EXPECT_FALSE(baked.image);
        EXPECT_FALSE(baked.cacheable);
        EXPECT_FALSE(SoftDarkPDF::isBakingPageBitmap());
    }
    {
        // A page on its own, or a size that cannot be drawn: no image.
        TestPDFWriter writer;
        auto f = pageWith(writer, "BT /F1 12 Tf 100 700 Td (Words) Tj ET");
        EXPECT_FALSE(f.page->bakeBitmap(fullPage(*f.page), 0).image);
        EXPECT_FALSE(f.page->bakeBitmap(fullPage(*f.page), std::nan("")).image);
        EXPECT_FALSE(f.page->bakeBitmap(Rect(0, 0, 1e300, 1e300), 1).image);
        auto alone = SoftDarkPDFPage::make(f.document->pdf().page(0));
        EXPECT_FALSE(alone->bakeBitmap(fullPage(*alone), 1).image);
    }
}

TEST(SoftDarkBake, KeepsPicturesInPlaceOnRotatedPagesWithAnOffsetCropBox) {
    TestPDFWriter writer;
    const RGB photo{40, 160, 220};
    int image = rgbImage(writer, 2, 2, [&](int, int) { return photo; });
    auto f = pageWith(writer, "q 200 0 0 100 150 300 cm /Ph Do Q", "/Ph " + TestPDFWriter::ref(image),
                      {.cropBox = "100 50 500 700", .rotate = 90});
    ASSERT_EQ(f.page->displaySize().width, 650);
    ASSERT_EQ(f.page->displaySize().height, 400);
    const Rect shown = f.page->pdf().geometry().displayRect(Rect(150, 300, 200, 100));
    auto light = f.page->drawPageContent(fullPage(*f.page), 1);
    auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
    ASSERT_TRUE(light && baked.image);
    const int cx = static_cast<int>(shown.midX()), cy = static_cast<int>(shown.midY());
    expectNear(pixelAt(*light, cx, cy), photo, 2, "light");
    expectNear(pixelAt(*baked.image, cx, cy), kept(photo), 2, "dark");
    expectNear(pixelAt(*baked.image, static_cast<int>(shown.maxX()) + 3, cy), dark(white), 0, "beside");
    ASSERT_EQ(f.page->contentRegions().rects.size(), 1u);
    EXPECT_EQ(f.page->contentRegions().rects[0], shown.insetBy(-0.5, -0.5));
}

TEST(SoftDarkBake, BakesPagesWithOverflowingGeometryWithoutRegions) {
    // A form whose box overflows to infinity under the page's transform, which the page layer still draws.
    TestPDFWriter writer;
    const std::string huge = "1" + std::string(200, '0');
    int form = writer.form("0.9 0.1 0.1 rg 0 0 50 50 re f", "", "0 0 " + huge + " 100");
    auto f = pageWith(writer, "q " + huge + " 0 0 1 0 0 cm /Fm Do Q BT /F1 24 Tf 100 600 Td (Text) Tj ET",
                      "/Fm " + TestPDFWriter::ref(form));
    auto baked = f.page->bakeBitmap(fullPage(*f.page), 1);
    ASSERT_TRUE(baked.image);
    EXPECT_TRUE(f.page->contentRegions().rects.empty());
    expectNear(pixelAt(*baked.image, 10, 10), dark(white), 1, "paper");
}
