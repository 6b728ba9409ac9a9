#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/reader/softdark/scanners/SoftDarkPDFContentRegionScanner.h"
#include "Quillar/reader/softdark/scanners/SoftDarkPDFRasterRegionScanner.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillar;
using namespace quillar::test;
using Scanner = SoftDarkPDFContentRegionScanner;
using Region = Scanner::Region;
using Kind = Scanner::RegionKind;

namespace {

const std::string imageName = "/Im";

// One page of `content`; `writer` may already hold objects the resources refer to. /Im is a 1×1 image.
std::vector<Region> regionsOf(const std::string& content, const std::string& resources = "",
                              TestPDFWriter writer = TestPDFWriter()) {
    int image = writer.image();
    writer.addPage({.content = content,
                    .resources = "/XObject << /Im " + TestPDFWriter::ref(image) + " " + resources + " >>"});
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    return Scanner::regions(document.page(0));
}

Scanner::ScanResult scanOf(const std::string& content) {
    TestPDFWriter writer;
    writer.addPage({.content = content});
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    auto page = document.page(0);
    return Scanner::scanContentStream(platform::PDFContentStream::ofPage(page), Affine::identity(), std::nullopt, 0);
}

// A black filled curve 20 units across with its lower left corner at (x, y).
std::string blackCurve(double x, double y) {
    auto n = [](double v) { return std::to_string(v); };
    return n(x) + " " + n(y) + " m " + n(x) + " " + n(y + 20) + " " + n(x + 20) + " " + n(y + 20) + " " + n(x + 20) +
           " " + n(y) + " c f\n";
}

// Shapes in a grid of `columns`, 25 units apart (5 units of gap), from (100, 100).
std::string curveGrid(int count, int columns) {
    std::string content;
    for (int i = 0; i < count; ++i) content += blackCurve(100 + 25 * (i % columns), 100 + 25 * (i / columns));
    return content;
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

}  // namespace

TEST(SoftDarkContentRegionScanner, FindsPicturesUnderTheTransformAndRectangularClip) {
    EXPECT_EQ(regionsOf("q 200 0 0 100 50 60 cm /Im Do Q"), (std::vector<Region>{{Rect(50, 60, 200, 100), Kind::image}}));
    EXPECT_EQ(regionsOf("0 0 100 100 re W n q 200 0 0 100 50 60 cm /Im Do Q"),
              (std::vector<Region>{{Rect(50, 60, 50, 40), Kind::image}}));
    // A clip path without rectangles clips nothing.
    EXPECT_EQ(regionsOf("0 0 m 100 0 l 100 100 l W n 200 0 0 100 50 60 cm /Im Do").at(0).rect, Rect(50, 60, 200, 100));
    // Inline images count, unless their square is too thin to show.
    EXPECT_EQ(regionsOf("q 10 0 0 20 5 5 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q"),
              (std::vector<Region>{{Rect(5, 5, 10, 20), Kind::image}}));
    EXPECT_TRUE(regionsOf("q 0.4 0 0 10 5 5 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q").empty());
    // A shading keeps the clip it fills; unclipped it is ignored.
    EXPECT_EQ(regionsOf("10 20 30 40 re W n /Sh sh"), (std::vector<Region>{{Rect(10, 20, 30, 40), Kind::graphic}}));
    EXPECT_TRUE(regionsOf("/Sh sh").empty());
    // A stray Q leaves the state as it was.
    EXPECT_EQ(regionsOf("2 0 0 2 0 0 cm Q 100 0 0 50 0 0 cm /Im Do").at(0).rect, Rect(0, 0, 200, 100));
    // Operators with missing operands are ignored.
    EXPECT_EQ(regionsOf("200 0 0 cm 100 0 0 50 0 0 cm /Im Do").at(0).rect, Rect(0, 0, 100, 50));
}

TEST(SoftDarkContentRegionScanner, TellsChromaticColours) {
    struct Case {
        std::string colour;
        std::string paint;
        int chromatic;
    };
    const Case cases[] = {
        {"0.5 0.5 0.5 rg", "f", 0},       {"0.9 0.2 0.2 rg", "f", 1},      {"0.5 0.55 0.6 rg", "f", 0},
        {"1 0 0 0 k", "f", 1},            {"0 0 0 1 k", "f", 0},           {"0.2 0.2 0.2 0.9 k", "f", 0},
        {"/P0 scn", "f", 1},              {"0.9 0.2 0.2 /P0 scn", "f", 1}, {"0.3 g", "f", 0},
        {"/CS0 cs 0.9 0.2 0.2 sc", "f", 1}, {"0.9 0.2 0.2 RG", "S", 1},    {"0.9 0.2 0.2 RG", "f", 0},
        {"0.9 0.2 0.2 RG", "B", 1},       {"0.9 0.2 0.2 rg", "n", 0},
    };
    for (const Case& c : cases) {
        auto result = scanOf(c.colour + " 10 10 50 50 re " + c.paint);
        EXPECT_EQ(result.chromaticShapeCount, c.chromatic) << c.colour << " " << c.paint;
    }
}

TEST(SoftDarkContentRegionScanner, ClustersCurvesAndColouredShapesIntoGraphics) {
    // Twelve black curves 20 units across, 5 apart: one graphic over them all; eleven are not enough.
    EXPECT_EQ(regionsOf(curveGrid(12, 4)), (std::vector<Region>{{Rect(100, 100, 95, 70), Kind::graphic}}));
    EXPECT_TRUE(regionsOf(curveGrid(11, 4)).empty());
    // Twelve in a row make a cluster too low to keep.
    EXPECT_TRUE(regionsOf(curveGrid(12, 12)).empty());
    // Small black curves are no evidence; small red ones are.
    std::string small, smallRed = "0.9 0.1 0.1 rg\n";
    for (int i = 0; i < 16; ++i) {
        std::string square = std::to_string(100 + 12 * (i % 4)) + " " + std::to_string(100 + 12 * (i / 4)) + " 10 10 re f\n";
        small += square;
        smallRed += square;
    }
    EXPECT_TRUE(regionsOf(small).empty());
    EXPECT_EQ(regionsOf(smallRed), (std::vector<Region>{{Rect(100, 100, 46, 46), Kind::graphic}}));
    // Axis lines next to a chart are absorbed; a far line is not.
    auto withAxes = regionsOf(curveGrid(12, 4) + "95 99.5 105 1 re f 99.5 95 1 80 re f 400 95 1 80 re f\n");
    ASSERT_EQ(withAxes.size(), 1u);
    EXPECT_EQ(withAxes[0].rect, Rect(95, 95, 105, 80));

    auto clusterOf = Scanner::clusters({{Rect(0, 0, 30, 30), false}});
    EXPECT_TRUE(clusterOf.empty());
}

TEST(SoftDarkContentRegionScanner, JudgesFormsAsFiguresOrTextBlocks) {
    // A text form with a red chart covering 40 % of its box: a graphic over the whole box.
    std::string chart = "0.9 0.1 0.1 rg\n";
    for (int i = 0; i < 12; ++i)
        chart += std::to_string(10 + 17 * (i % 4)) + " " + std::to_string(10 + 20 * (i / 4)) + " 15 18 re f\n";
    {
        TestPDFWriter writer;
        int form = writer.form("BT (Figure 1) Tj ET\n" + chart, "", "0 0 100 100");
        auto regions = regionsOf("q 1 0 0 1 100 200 cm /Fm Do Q", "/Fm " + TestPDFWriter::ref(form), writer);
        ASSERT_GE(regions.size(), 1u);
        EXPECT_EQ(regions[0], (Region{Rect(100, 200, 100, 100), Kind::graphic}));
    }
    // A text form whose chart covers less keeps only the chart's cluster.
    {
        TestPDFWriter writer;
        int form = writer.form("BT (Figure 1) Tj ET\n" + chart, "", "0 0 300 300");
        auto regions = regionsOf("/Fm Do", "/Fm " + TestPDFWriter::ref(form), writer);
        EXPECT_EQ(regions, (std::vector<Region>{{Rect(10, 10, 66, 58), Kind::graphic}}));
    }
    // A form without text holding an image, or colour, is kept whole, under its matrix.
    {
        TestPDFWriter writer;
        int image = writer.image();
        int form = writer.form("q 10 0 0 10 5 5 cm /I Do Q", "/XObject << /I " + TestPDFWriter::ref(image) + " >>",
                               "0 0 50 40", "/Matrix [2 0 0 2 10 10]");
        auto regions = regionsOf("/Fm Do", "/Fm " + TestPDFWriter::ref(form), writer);
        EXPECT_EQ(regions, (std::vector<Region>{{Rect(10, 10, 100, 80), Kind::graphic},
                                                {Rect(20, 20, 20, 20), Kind::image}}));
    }
    // A text form whose resources hold an image it does not draw visibly: the box counts as the image.
    {
        TestPDFWriter writer;
        int image = writer.image();
        int form = writer.form("BT (x) Tj ET", "/XObject << /I " + TestPDFWriter::ref(image) + " >>", "0 0 50 40");
        EXPECT_EQ(regionsOf("/Fm Do", "/Fm " + TestPDFWriter::ref(form), writer),
                  (std::vector<Region>{{Rect(0, 0, 50, 40), Kind::image}}));
    }
    // A plain black form without text adds nothing of its own.
    {
        TestPDFWriter writer;
        int form = writer.form("0 0 10 10 re f", "", "0 0 50 40");
        EXPECT_TRUE(regionsOf("/Fm Do", "/Fm " + TestPDFWriter::ref(form), writer).empty());
    }
}

TEST(SoftDarkContentRegionScanner, BoundsFormNestingAndHostileContent) {
    // Forms without a box nest: the image of the eighth level is found, a ninth level is not entered.
    auto nested = [](int levels) {
        TestPDFWriter writer;
        int image = writer.image();
        int next = writer.form("q 30 0 0 30 0 0 cm /I Do Q", "/XObject << /I " + TestPDFWriter::ref(image) + " >>", "");
        for (int level = 1; level < levels; ++level)
            next = writer.form("/N Do", "/XObject << /N " + TestPDFWriter::ref(next) + " >>", "");
        return regionsOf("/N Do", "/N " + TestPDFWriter::ref(next), writer);
    };
    EXPECT_EQ(nested(8), (std::vector<Region>{{Rect(0, 0, 30, 30), Kind::image}}));
    EXPECT_TRUE(nested(9).empty());

    // A form drawing itself is entered once per path.
    {
        TestPDFWriter writer;
        int image = writer.image();
        int self = writer.nextObject();
        writer.form("q 30 0 0 30 0 0 cm /I Do Q /Self Do /Self Do",
                    "/XObject << /I " + TestPDFWriter::ref(image) + " /Self " + TestPDFWriter::ref(self) + " >>", "");
        EXPECT_EQ(regionsOf("/Self Do", "/Self " + TestPDFWriter::ref(self), writer).size(), 1u);
    }
    // Ten forms each drawing the next ten times: 10^8 draws within the depth. The page stops at the draw limit and
    // gives no regions, even for the picture it drew first.
    {
        TestPDFWriter writer;
        int next = writer.form("0.9 0.1 0.1 rg 0 0 10 10 re f", "", "");
        std::string tenTimes;
        for (int i = 0; i < 10; ++i) tenTimes += "/N Do ";
        for (int level = 1; level < 10; ++level)
            next = writer.form(tenTimes, "/XObject << /N " + TestPDFWriter::ref(next) + " >>", "");
        EXPECT_TRUE(regionsOf("q 50 0 0 50 0 0 cm /Im Do Q /N Do", "/N " + TestPDFWriter::ref(next), writer).empty());
    }
    // Saved states past the limit are counted, not kept: the restores that match them change nothing.
    {
        std::string deep;
        for (std::size_t i = 0; i < Scanner::stackLimit + 10; ++i) deep += "q ";
        deep += "2 0 0 2 0 0 cm ";
        for (int i = 0; i < 10; ++i) deep += "Q ";
        EXPECT_EQ(regionsOf(deep + "50 0 0 50 0 0 cm /Im Do").at(0).rect, Rect(0, 0, 100, 100));
    }
    // Geometry that overflows yields no region; the finite picture beside it stays.
    {
        const std::string huge = "1" + std::string(200, '0');
        auto regions = regionsOf("q " + huge + " 0 0 " + huge + " 0 0 cm " + huge + " 0 0 " + huge +
                                 " 0 0 cm /Im Do 0.9 0.1 0.1 rg 0 0 10 10 re f /Sh sh Q q 20 0 0 20 5 5 cm /Im Do Q");
        EXPECT_EQ(regions, (std::vector<Region>{{Rect(5, 5, 20, 20), Kind::image}}));
    }
}

// --- Raster scanner ---

namespace {

platform::Bitmap whiteBitmap(int width, int height) {
    platform::Bitmap bitmap;
    bitmap.format = platform::Bitmap::Format::bgrx8;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(bitmap.bytesPerRow() * height, 255);
    return bitmap;
}

void fill(platform::Bitmap& bitmap, int x0, int y0, int x1, int y1, int red, int green, int blue) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = bitmap.row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(blue);
            p[1] = static_cast<std::uint8_t>(green);
            p[2] = static_cast<std::uint8_t>(red);
        }
}

std::vector<Rect> rasterRegions(const platform::Bitmap& bitmap, double scale, Rect page = Rect::null()) {
    if (page.isNull()) page = Rect(0, 0, bitmap.width / scale, bitmap.height / scale);
    return SoftDarkPDFRasterRegionScanner::regions(softDarkView(bitmap), page, scale);
}

}  // namespace

TEST(SoftDarkRasterRegionScanner, SizesItsGridByScale) {
    auto one = SoftDarkPDFRasterRegionScanner::metrics(1, 612, 792);
    EXPECT_EQ(one.cell, 4);
    EXPECT_EQ(one.minimumRun, 3);
    EXPECT_EQ(one.gapLimit, 2);
    EXPECT_EQ(one.minimumBand, 10);
    EXPECT_EQ(one.minimumBlock, 24);
    auto two = SoftDarkPDFRasterRegionScanner::metrics(2, 1224, 1584);
    EXPECT_EQ(two.cell, 8);
    EXPECT_EQ(two.minimumRun, 6);
    EXPECT_EQ(two.gapLimit, 2);
    EXPECT_EQ(two.minimumBand, 10);
    auto small = SoftDarkPDFRasterRegionScanner::metrics(0.5, 306, 396);
    EXPECT_EQ(small.cell, 4);
    EXPECT_EQ(small.minimumRun, 2);
    EXPECT_EQ(small.gapLimit, 1);
    EXPECT_EQ(small.minimumBand, 5);
}

TEST(SoftDarkRasterRegionScanner, ClassifiesPixelsByNamedChannels) {
    EXPECT_TRUE(SoftDarkPDFRasterRegionScanner::isDark(0, 200, 255));
    EXPECT_FALSE(SoftDarkPDFRasterRegionScanner::isDark(255, 200, 0));
    EXPECT_TRUE(SoftDarkPDFRasterRegionScanner::isColoured(255, 200, 0));
    EXPECT_FALSE(SoftDarkPDFRasterRegionScanner::isColoured(180, 20, 20));   // too dim
    EXPECT_FALSE(SoftDarkPDFRasterRegionScanner::isColoured(255, 230, 220)); // too pale

    // In a bitmap: the blue block is both coloured and dark, the orange one only coloured.
    auto blue = whiteBitmap(200, 200), orange = whiteBitmap(200, 200);
    fill(blue, 80, 80, 120, 120, 0, 200, 255);
    fill(orange, 80, 80, 120, 120, 255, 200, 0);
    EXPECT_EQ(rasterRegions(blue, 1).size(), 2u);
    EXPECT_EQ(rasterRegions(orange, 1).size(), 1u);
}

TEST(SoftDarkRasterRegionScanner, FindsColouredAreasOfSixCells) {
    EXPECT_TRUE(rasterRegions(whiteBitmap(300, 400), 1).empty());
    auto five = whiteBitmap(100, 100), six = whiteBitmap(100, 100);
    fill(five, 20, 20, 40, 24, 255, 200, 0);
    fill(six, 20, 20, 44, 24, 255, 200, 0);
    EXPECT_TRUE(rasterRegions(five, 1).empty());
    // Cells 5…10 of row 5, one cell more on each side, y flipped.
    auto found = rasterRegions(six, 1, Rect(10, 20, 100, 100));
    ASSERT_EQ(found.size(), 1u);
    expectRect(found[0], Rect(10 + 16, 20 + 100 - 28, 32, 12));
    // Coloured runs shorter than the minimum (anti-aliased fringes of text) add nothing.
    auto fringes = whiteBitmap(100, 100);
    for (int x = 10; x < 70; x += 3) fill(fringes, x, 10, x + 2, 70, 255, 200, 0);
    EXPECT_TRUE(rasterRegions(fringes, 1).empty());
}

TEST(SoftDarkRasterRegionScanner, FindsDarkBlocksButNotTextLines) {
    // Ten lines of text: short runs between blank rows.
    auto text = whiteBitmap(400, 400);
    for (int line = 0; line < 10; ++line)
        for (int x = 40; x < 360; x += 6) fill(text, x, 40 + 20 * line, x + 4, 48 + 20 * line, 0, 0, 0);
    EXPECT_TRUE(rasterRegions(text, 1).empty());

    // A grey photograph 200 px tall at scale 2, padded by 2 × 2 px and turned into page space.
    auto photo = whiteBitmap(400, 600);
    fill(photo, 96, 150, 296, 350, 60, 60, 60);
    auto found = rasterRegions(photo, 2, Rect(10, 20, 200, 300));
    ASSERT_EQ(found.size(), 1u);
    expectRect(found[0], Rect(10 + 92 / 2.0, 20 + (600 - 354) / 2.0, (300 - 92) / 2.0, (354 - 146) / 2.0));

    // The same photograph among ten text lines still shows.
    for (int line = 0; line < 10; ++line)
        for (int x = 40; x < 360; x += 6) fill(photo, x, 380 + 20 * line, x + 4, 388 + 20 * line, 0, 0, 0);
    EXPECT_EQ(rasterRegions(photo, 2).size(), 1u);
}

TEST(SoftDarkRasterRegionScanner, MergesBlocksSideBySide) {
    // Two blocks in bands of their own; their padded rectangles 8 units apart merge, 12 apart do not.
    auto near = whiteBitmap(300, 200), far = whiteBitmap(300, 200);
    fill(near, 40, 50, 100, 150, 0, 0, 0);
    fill(near, 112, 50, 172, 150, 0, 0, 0);
    fill(far, 40, 50, 100, 150, 0, 0, 0);
    fill(far, 116, 50, 176, 150, 0, 0, 0);
    auto merged = rasterRegions(near, 1);
    ASSERT_EQ(merged.size(), 1u);
    expectRect(merged[0], Rect(38, 200 - 152, 172 + 2 - 38, 104));
    EXPECT_EQ(rasterRegions(far, 1).size(), 2u);
}
