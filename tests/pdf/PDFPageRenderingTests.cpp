// Pages drawn into bitmaps: the media box in grey within clip bands, the crop box in colour as shown, and any part of
// the page as shown for the reader, also from siblings at once.
#include "Platform/pdf/PDFDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

using namespace quillar;
using namespace quillar::test;
using platform::Bitmap;
using platform::PDFDocument;

namespace {

PDFDocument documentWith(const TestPDFWriter::Page& page) {
    TestPDFWriter writer;
    writer.addPage(page);
    return PDFDocument::fromBytes(writer.bytes());
}

// The rows and columns [top, bottom) × [left, right) hold only `inside`; every other pixel of the given rows holds
// `outside`.
void expectBlock(const Bitmap& bitmap, int top, int bottom, int left, int right, std::uint8_t inside,
                 std::uint8_t outside) {
    for (int y = std::max(0, top - 2); y < std::min(bitmap.height, bottom + 2); ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bool in = y >= top && y < bottom && x >= left && x < right;
            ASSERT_EQ(bitmap.row(y)[x], in ? inside : outside) << "row " << y << ", column " << x;
        }
    }
}

}  // namespace

TEST(PDFPageRendering, GreyMediaBoxRowsFromItsTop) {
    // A black box from (150, 300) to (200, 340) on a media box from (100, 200), with a crop box that starts
    // elsewhere: at scale 2 it lands in rows 1304…1383 and columns 100…199 of a 1224 × 1584 bitmap.
    auto document = documentWith({.content = "0 g 150 300 50 40 re f",
                                  .mediaBox = "100 200 712 992",
                                  .cropBox = "120 250 700 900"});
    auto page = document.page(0);
    Rect everything = page.mediaBox();
    auto whole = page.renderGrey(2, 1224, 1584, {everything});
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->format, Bitmap::Format::grey8);
    ASSERT_EQ(whole->pixels.size(), 1224u * 1584u);
    expectBlock(*whole, 1304, 1384, 100, 200, 0, 255);
    EXPECT_EQ(whole->row(0)[0], 255);
    EXPECT_EQ(whole->row(1583)[1223], 255);

    // Only the band from y 320 to 420 is drawn: the box's lower half (rows 1344…1383) stays white.
    auto band = page.renderGrey(2, 1224, 1584, {Rect(100, 320, 612, 100)});
    ASSERT_TRUE(band.has_value());
    expectBlock(*band, 1304, 1344, 100, 200, 0, 255);
    for (int y = 1344; y < 1390; ++y) EXPECT_EQ(band->row(y)[150], 255) << y;

    // No clip at all draws nothing.
    auto none = page.renderGrey(2, 1224, 1584, {});
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->row(1320)[150], 255);
}

TEST(PDFPageRendering, NoBitmapForRotatedPagesOrSizesOutOfBounds) {
    auto rotated = documentWith({.content = "0 g 10 10 50 50 re f", .rotate = 90});
    EXPECT_FALSE(rotated.page(0).renderGrey(1, 612, 792, {Rect(0, 0, 612, 792)}).has_value());

    auto page = documentWith({.content = "0 g 10 10 50 50 re f"}).page(0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double scale;
        int width, height;
        bool drawn;
    } cases[] = {
        {1, 612, 792, true}, {1, 32767, 1, true}, {1, 1, 32767, true},
        {1, 0, 792, false},  {1, 612, -1, false}, {1, 32768, 1, false}, {1, 1, 32768, false},
        {0, 612, 792, false}, {-1, 612, 792, false}, {nan, 612, 792, false}, {inf, 612, 792, false},
    };
    for (const auto& c : cases) {
        std::string what = std::to_string(c.scale) + " " + std::to_string(c.width) + "×" + std::to_string(c.height);
        EXPECT_EQ(page.renderGrey(c.scale, c.width, c.height, {Rect(0, 0, 612, 792)}).has_value(), c.drawn) << what;
        EXPECT_EQ(page.renderRGB(c.scale, c.width, c.height).has_value(), c.drawn) << what;
    }
}

TEST(PDFPageRendering, RGBCropBoxAsShown) {
    // A red box 10 points in from the crop box's top left corner.
    auto document = documentWith({.content = "1 0 0 rg 60 730 20 10 re f", .mediaBox = "0 0 612 792", .cropBox = "50 50 550 750"});
    auto bitmap = document.page(0).renderRGB(2, 1000, 1400);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->format, Bitmap::Format::rgb8);
    ASSERT_EQ(bitmap->pixels.size(), 1000u * 1400u * 3u);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = bitmap->row(y) + 3 * x;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(25, 25), (std::vector<int>{255, 0, 0}));  // (62.5, 737.5) on the page
    EXPECT_EQ(pixel(19, 25), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(25, 41), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(999, 1399), (std::vector<int>{255, 255, 255}));

    // Turned by 90 degrees the page is shown on its side: its lower left corner comes to the top left.
    auto turned = documentWith({.content = "0 g 0 0 20 10 re f", .mediaBox = "0 0 200 100", .rotate = 90});
    auto shown = turned.page(0).renderRGB(1, 100, 200);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->row(5)[3 * 5], 0);
    EXPECT_EQ(shown->row(25)[3 * 5], 255);
    EXPECT_EQ(shown->row(5)[3 * 15], 255);
}

// Only the rows the clip bands touch are drawn: inside a band every pixel of a real page of text comes out as it
// does on a drawing of the whole page, and every row outside the bands is white.
TEST(PDFPageRendering, GreyBandsOfAPageOfTextMatchTheWholePage) {
    std::ifstream file(std::string(QUILLAR_SOURCE_ROOT) + "/tests/fixtures/structure/tex-manual.pdf", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto page = PDFDocument::fromBytes(bytes).page(1);
    const Rect media = page.mediaBox();
    const double scale = 2;
    const int width = *Bitmap::side(media.width() * scale), height = *Bitmap::side(media.height() * scale);
    auto whole = page.renderGrey(scale, width, height, {media});
    // Two bands with edges between pixel rows, across lines of text.
    const Rect upper(media.minX(), media.minY() + 500.3, media.width(), 60.2);
    const Rect lower(media.minX(), media.minY() + 200.7, media.width(), 33.1);
    auto banded = page.renderGrey(scale, width, height, {upper, lower});
    ASSERT_TRUE(whole && banded);
    auto rowOf = [&](double y) { return height - scale * (y - media.minY()); };
    auto inside = [&](int row, const Rect& band) { return row >= std::ceil(rowOf(band.maxY())) && row + 1 <= std::floor(rowOf(band.minY())); };
    auto touched = [&](int row, const Rect& band) { return row + 1 > rowOf(band.maxY()) && row < rowOf(band.minY()); };
    int inkedRows = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* drawn = banded->row(y);
        if (inside(y, upper) || inside(y, lower)) {
            ASSERT_TRUE(std::equal(drawn, drawn + width, whole->row(y))) << "row " << y;
            inkedRows += std::any_of(drawn, drawn + width, [](std::uint8_t v) { return v < 128; });
        } else if (!touched(y, upper) && !touched(y, lower)) {
            ASSERT_TRUE(std::all_of(drawn, drawn + width, [](std::uint8_t v) { return v == 255; })) << "row " << y;
        }
    }
    EXPECT_GT(inkedRows, 20);  // the bands do cross text

    // The same drawing handed out as the rows from the upper band's top to the lower band's bottom.
    auto rows = page.renderGreyRows(scale, width, height, {upper, lower});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->firstRow, static_cast<int>(std::floor(rowOf(upper.maxY()))));
    EXPECT_EQ(rows->firstRow + rows->rows.height, static_cast<int>(std::ceil(rowOf(lower.minY()))));
    EXPECT_TRUE(std::equal(rows->rows.pixels.begin(), rows->rows.pixels.end(), banded->row(rows->firstRow)));
    auto none = page.renderGreyRows(scale, width, height, {});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->rows.height, 0);
}

// A document that keeps its page texts keeps poppler's reading of the page too, and draws the page from it: the
// drawing is the one a fresh document makes.
TEST(PDFPageRendering, APageDrawnAfterItsTextWasKeptIsDrawnTheSame) {
    std::ifstream file(std::string(QUILLAR_SOURCE_ROOT) + "/tests/fixtures/structure/tex-manual.pdf", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto fresh = PDFDocument::fromBytes(bytes);
    auto keeping = PDFDocument::fromBytes(bytes);
    keeping.keepPageTexts();
    ASSERT_FALSE(keeping.page(1).attributedText().text.characters.empty());
    const Rect media = fresh.page(1).mediaBox();
    const int width = *Bitmap::side(media.width() * 2), height = *Bitmap::side(media.height() * 2);
    auto drawn = keeping.page(1).renderGrey(2, width, height, {media});
    auto expected = fresh.page(1).renderGrey(2, width, height, {media});
    ASSERT_TRUE(drawn && expected);
    EXPECT_EQ(drawn->pixels, expected->pixels);
    EXPECT_EQ(keeping.page(1).text(), fresh.page(1).text());
}

namespace {

std::string texManualBytes() {
    std::ifstream file(std::string(QUILLAR_SOURCE_ROOT) + "/tests/fixtures/structure/tex-manual.pdf", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The rows [top, bottom) and columns [left, right) of a bgrx8 bitmap hold `inside` (blue, green, red); every other
// pixel is white.
void expectColourBlock(const Bitmap& bitmap, int top, int bottom, int left, int right, std::array<int, 3> inside) {
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint8_t* p = bitmap.row(y) + 4 * x;
            const bool in = y >= top && y < bottom && x >= left && x < right;
            const std::array<int, 3> expected = in ? inside : std::array<int, 3>{255, 255, 255};
            ASSERT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), expected) << "row " << y << ", column " << x;
        }
    }
}

}  // namespace

TEST(PDFPageRendering, DisplayRectanglesInCairosByteOrder) {
    // A red box from (60, 70) to (70, 90) on a crop box from (50, 60), 200 × 100 points.
    auto page = [](int rotate) {
        return documentWith({.content = "1 0 0 rg 60 70 10 20 re f", .mediaBox = "0 0 400 400",
                             .cropBox = "50 60 250 160", .rotate = rotate}).page(0);
    };
    using platform::PDFRenderAnnotations;
    auto upright = page(0).render(Rect(0, 0, 200, 100), 2, PDFRenderAnnotations::shown);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->format, Bitmap::Format::bgrx8);
    EXPECT_EQ(upright->bytesPerPixel(), 4u);
    ASSERT_EQ(upright->width, 400);
    ASSERT_EQ(upright->height, 200);
    ASSERT_EQ(upright->pixels.size(), 400u * 200u * 4u);
    // Box space (10, 10)-(20, 30) shows at x 10…20, y 70…90 from the top left; at scale 2, twice that.
    expectColourBlock(*upright, 140, 180, 20, 40, {0, 0, 255});

    // Turned by 90 degrees the sides swap and the box lies along the top.
    auto turned = page(90).render(Rect(0, 0, 100, 200), 2, PDFRenderAnnotations::none);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->width, 200);
    ASSERT_EQ(turned->height, 400);
    expectColourBlock(*turned, 20, 40, 20, 60, {0, 0, 255});

    // A part of the page: its top left is pixel (0, 0); sides are rounded up.
    auto part = page(0).render(Rect(5, 65, 10.2, 20), 1, PDFRenderAnnotations::shown);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width, 11);
    EXPECT_EQ(part->height, 20);
    expectColourBlock(*part, 5, 20, 5, 11, {0, 0, 255});
}

TEST(PDFPageRendering, NoDrawingForHostileSizesOrAStoppedCaller) {
    using platform::PDFRenderAnnotations;
    auto huge = documentWith({.mediaBox = "0 0 1000000000000000000000000000000 1000000000000000000000000000000"}).page(0);
    EXPECT_FALSE(huge.render(huge.geometry().displayBounds(), 1, PDFRenderAnnotations::shown));

    auto page = documentWith({.content = "0 g 10 10 50 50 re f"}).page(0);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        Rect rect;
        double scale;
        bool drawn;
    } cases[] = {
        {Rect(0, 0, 612, 792), 1, true},      {Rect(0, 0, 32767, 1), 1, true},
        {Rect(0, 0, 32767.5, 1), 1, false},   {Rect(0, 0, 0, 792), 1, false},
        {Rect(0, 0, 612, 792), 0, false},     {Rect(0, 0, 612, 792), -2, false},
        {Rect(0, 0, 612, 792), nan, false},   {Rect(0, 0, 612, 792), inf, false},
        {Rect(nan, 0, 612, 792), 1, false},   {Rect(0, 0, inf, 792), 1, false},
        {Rect::null(), 1, false},             {Rect(0, 0, 20000, 20000), 1, false},  // above the pixel budget
        {Rect(0, 0, 612, -792), 1, true},     // standardised
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.render(c.rect, c.scale, PDFRenderAnnotations::shown).has_value(), c.drawn)
            << c.rect.origin.x << " " << c.rect.size.width << "×" << c.rect.size.height << " at " << c.scale;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(page.render(Rect(0, 0, 612, 792), 1, PDFRenderAnnotations::shown, stop.get_token()));
}

// A page without annotations draws the same whether they are shown or not; pages of two siblings drawn at once
// come out as one document draws them alone.
TEST(PDFPageRendering, SiblingsDrawInParallelWhatOneDocumentDraws) {
    using platform::PDFRenderAnnotations;
    auto document = PDFDocument::fromBytes(texManualBytes());
    auto sibling = document.sibling();
    const std::size_t pages = std::min<std::size_t>(document.pageCount(), 6);
    std::vector<std::vector<std::uint8_t>> expected;
    for (std::size_t i = 0; i < pages; ++i) {
        auto page = document.page(i);
        auto shown = page.render(page.geometry().displayBounds(), 1.5, PDFRenderAnnotations::shown);
        auto none = page.render(page.geometry().displayBounds(), 1.5, PDFRenderAnnotations::none);
        ASSERT_TRUE(shown && none);
        EXPECT_EQ(shown->pixels, none->pixels) << "page " << i;
        expected.push_back(shown->pixels);
    }
    std::vector<std::vector<std::uint8_t>> first(pages), second(pages);
    auto drawAll = [&](const PDFDocument& from, std::vector<std::vector<std::uint8_t>>& into) {
        for (int round = 0; round < 2; ++round)
            for (std::size_t i = 0; i < pages; ++i) {
                auto page = from.page(i);
                if (auto bitmap = page.render(page.geometry().displayBounds(), 1.5, PDFRenderAnnotations::shown))
                    into[i] = std::move(bitmap->pixels);
            }
    };
    std::thread a(drawAll, std::cref(document), std::ref(first));
    std::thread b(drawAll, std::cref(sibling), std::ref(second));
    a.join();
    b.join();
    for (std::size_t i = 0; i < pages; ++i) {
        EXPECT_EQ(first[i], expected[i]) << "page " << i;
        EXPECT_EQ(second[i], expected[i]) << "page " << i;
    }
    EXPECT_EQ(sibling.pageText(1), document.pageText(1)) << "one text cache";
}
