#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/reader/softdark/rendering/SoftDarkPaneRenderSource.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

using namespace quillar;
using PixelRect = SoftDarkTransform::PixelRect;

namespace {

platform::Bitmap solid(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    platform::Bitmap bitmap;
    bitmap.format = platform::Bitmap::Format::bgrx8;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(bitmap.bytesPerRow() * height);
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
        bitmap.pixels[i] = blue;
        bitmap.pixels[i + 1] = green;
        bitmap.pixels[i + 2] = red;
        bitmap.pixels[i + 3] = 0x55;
    }
    return bitmap;
}

const std::uint8_t* pixel(const platform::Bitmap& bitmap, int x, int y) { return bitmap.row(y) + 4 * x; }

}  // namespace

TEST(SoftDarkTransform, MapsEveryChannelIntoTheDarkRange) {
    const auto& dark = SoftDarkTransform::darkTable();
    for (int c = 0; c < 256; ++c) {
        double expected = 0.12 + 0.74 * (1 - c / 255.0);
        EXPECT_NEAR(dark[c] / 255.0, expected, 1 / 255.0) << c;
    }
    EXPECT_NEAR(dark[255] / 255.0, 0.12, 1 / 255.0);  // paper
    EXPECT_NEAR(dark[0] / 255.0, 0.86, 1 / 255.0);    // ink
    EXPECT_NEAR(dark[128] / 255.0, 0.49, 1 / 255.0);  // mid grey
    const auto& kept = SoftDarkTransform::keptTable();
    for (int c = 0; c < 256; ++c) EXPECT_NEAR(kept[c], c * 0.85, 0.5) << c;
}

TEST(SoftDarkTransform, InvertsChannelByChannelAndGivesKeptAreasTheirColoursBack) {
    // A light-blue page with kept areas: colour bytes change by name, the unused byte never.
    auto bitmap = solid(20, 10, 173, 216, 230);
    auto original = bitmap;
    std::vector<PixelRect> kept = {{2, 2, 6, 5}, {4, 3, 8, 6}};  // overlapping
    SoftDarkTransform::apply(softDarkMutableView(bitmap), kept);

    const auto& dark = SoftDarkTransform::darkTable();
    const auto& dim = SoftDarkTransform::keptTable();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool isKept = (x >= 2 && x < 6 && y >= 2 && y < 5) || (x >= 4 && x < 8 && y >= 3 && y < 6);
            const auto& table = isKept ? dim : dark;
            const std::uint8_t* before = pixel(original, x, y);
            const std::uint8_t* after = pixel(bitmap, x, y);
            ASSERT_EQ(after[0], table[before[0]]) << x << "," << y;
            ASSERT_EQ(after[1], table[before[1]]);
            ASSERT_EQ(after[2], table[before[2]]);
            ASSERT_EQ(after[3], 0x55);
        }
    // Light blue turns dark orange-brown: red becomes the strongest channel.
    const std::uint8_t* outside = pixel(bitmap, 15, 8);
    EXPECT_GT(outside[2], outside[0]);

    // Kept areas off the bitmap are clipped, not written.
    auto edge = solid(4, 4, 255, 255, 255);
    SoftDarkTransform::apply(softDarkMutableView(edge), {{-5, -5, 2, 2}, {3, 3, 100, 100}, {10, 10, 20, 20}});
    EXPECT_EQ(pixel(edge, 0, 0)[0], dim[255]);
    EXPECT_EQ(pixel(edge, 3, 3)[1], dim[255]);
    EXPECT_EQ(pixel(edge, 2, 2)[2], dark[255]);
}

TEST(SoftDarkTransform, RoundsRectanglesOutwardWithinTheBitmap) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Rect rect;
        std::optional<PixelRect> expected;
    };
    const Case cases[] = {
        {Rect(1.2, 2.7, 3.1, 1.0), PixelRect{1, 2, 5, 4}},
        {Rect(-10, -10, 15, 12), PixelRect{0, 0, 5, 2}},
        {Rect(90, 40, 100, 100), PixelRect{90, 40, 100, 50}},
        {Rect(100, 10, 5, 5), std::nullopt},
        {Rect(3, 3, 0, 0), std::nullopt},
        {Rect(0, 0, 1e300, 1e300), PixelRect{0, 0, 100, 50}},
        {Rect(-1e300, 5, inf, 5), PixelRect{0, 5, 100, 10}},
        {Rect(nan, 5, 10, 5), std::nullopt},
        {Rect::null(), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SoftDarkTransform::pixelRect(c.rect, 100, 50), c.expected);
    EXPECT_EQ(SoftDarkTransform::clampedPixels(nan), 0);
    EXPECT_EQ(SoftDarkTransform::clampedPixels(-inf), -1e12);
    EXPECT_EQ(SoftDarkTransform::clampedPixels(2.5), 2.5);
}

TEST(SoftDarkTransform, TellsBlankBitmapsBySampling) {
    auto white = solid(300, 200, 255, 255, 255);
    EXPECT_TRUE(SoftDarkTransform::isBlank(softDarkView(white)));
    // Off-white (250) is still white; eight marks are tolerated, nine are not.
    auto marked = solid(300, 200, 250, 250, 250);
    for (int i = 0; i < 8; ++i) marked.row(10 + i)[4 * 20] = 249;
    EXPECT_TRUE(SoftDarkTransform::isBlank(softDarkView(marked)));
    marked.row(30)[4 * 20 + 2] = 0;
    EXPECT_FALSE(SoftDarkTransform::isBlank(softDarkView(marked)));
    // Past 512 pixels only every (width / 512)-th column is read.
    auto wide = solid(2048, 4, 255, 255, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 1; x < 2048; x += 4) wide.row(y)[4 * x] = 0;
    EXPECT_TRUE(SoftDarkTransform::isBlank(softDarkView(wide)));
    wide.row(0)[0] = 0;
    EXPECT_TRUE(SoftDarkTransform::isBlank(softDarkView(wide)));
    for (int x = 0; x < 40; x += 4) wide.row(0)[4 * x] = 0;
    EXPECT_FALSE(SoftDarkTransform::isBlank(softDarkView(wide)));
    // No pixels: not blank.
    EXPECT_FALSE(SoftDarkTransform::isBlank(SoftDarkBitmapView{}));
}

TEST(SoftDarkTransform, DarkensThePanesPagePicturesWhileSoftDarkIsOn) {
    SoftDarkPaneRenderSource source(nullptr);
    EXPECT_EQ(source.pictureLook(), 0u);
    SoftDarkPDF::setEnabled(true);
    EXPECT_EQ(source.pictureLook(), SoftDarkPaneRenderSource::darkPictureLook);
    SoftDarkPDF::setEnabled(false);

    // A picture drawn for the dark look turns dark even if the switch went off meanwhile; one of the page's own
    // look stays as drawn.
    auto dark = solid(2, 2, 255, 255, 255), light = solid(2, 2, 255, 255, 255);
    source.finishPicture(dark, SoftDarkPaneRenderSource::darkPictureLook);
    source.finishPicture(light, 0);
    EXPECT_EQ(pixel(dark, 1, 1)[2], SoftDarkTransform::darkTable()[255]);
    EXPECT_LT(pixel(dark, 1, 1)[2], 40);
    EXPECT_EQ(pixel(light, 1, 1)[2], 255);
}

