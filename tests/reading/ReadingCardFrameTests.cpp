#include <gtest/gtest.h>

#include <limits>

#include "Quillar/reading/layout/ReadingCardFrame.h"

namespace quillar {
namespace {

using Frame = ReadingCardFrame;
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(ReadingCardFrame, PaddedRegionGrowsAndClipsOnlyToUsableBounds) {
    const Rect region(10, 20, 30, 40);
    EXPECT_EQ(Frame::paddedRegion(region, 0, std::nullopt), region);
    EXPECT_EQ(Frame::paddedRegion(region, 5, Rect(0, 0, 200, 40)), Rect(5, 15, 40, 25));
    EXPECT_EQ(Frame::paddedRegion(region, 5, Rect(500, 500, 10, 10)), std::nullopt);
    EXPECT_EQ(Frame::paddedRegion(region, 5, Rect(0, 0, 0, 100)), Rect(5, 15, 40, 50));
    EXPECT_EQ(Frame::paddedRegion(region, -1, std::nullopt), std::nullopt);
    EXPECT_EQ(Frame::paddedRegion(Rect(0, 0, 0, 10), 1, std::nullopt), std::nullopt);
    EXPECT_EQ(Frame::paddedRegion(Rect(0, 0, inf, 10), 1, std::nullopt), std::nullopt);
}

TEST(ReadingCardFrame, EquationRowsScaleUpSmallAndDownTallEquations) {
    struct Case {
        Rect region;
        std::optional<double> rowHeight;
        double scale;
        double height;
    };
    const Case cases[] = {
        {Rect(0, 0, 10, 5), std::nullopt, 1.9, 64},       // ceil(8 × 1.9) + 48
        {Rect(0, 0, 10, 400), std::nullopt, 0.65, 310},   // 260 / 400; ceil(403 × 0.65) + 48
        {Rect(0, 0, 10, 5), 0.0, 1.9, 64},                // a given height of 0 or ∞ is ignored
        {Rect(0, 0, 10, 5), inf, 1.9, 64},
        {Rect(0, 0, 10, 5), 100.0, 1.9, 100},
    };
    for (const auto& c : cases) {
        const auto row = Frame::cardRowLayout(c.region, 1000, 1, c.rowHeight);
        ASSERT_TRUE(row);
        EXPECT_DOUBLE_EQ(row->cropScale, c.scale);
        EXPECT_DOUBLE_EQ(row->rowHeight, c.height);
        EXPECT_DOUBLE_EQ(row->picture.midX(), 500);  // centred in the column
    }
    // Small equation: box 1.9 × 8, picture offset 14 below half the spare height.
    const auto small = Frame::cardRowLayout(Rect(0, 0, 10, 5), 1000, 1);
    EXPECT_DOUBLE_EQ(small->boxHeight, 15.2);
    EXPECT_DOUBLE_EQ(small->picture.minY(), (64 - 15.2 - 28) / 2 + 14);
    EXPECT_EQ(Frame::cardRowLayout(Rect(0, 0, 10, 5), 0, 1), std::nullopt);
    EXPECT_EQ(Frame::cardRowLayout(Rect(0, 0, 10, 5), 100, 0), std::nullopt);
}

TEST(ReadingCardFrame, FigureRowsDeriveTheCaptionAndFitTallPictures) {
    const Rect square(0, 0, 100, 100);
    // A row 48 points taller than its 200-point picture has no caption.
    const auto bare = Frame::figureRow({square, 0, 200.0, 248.0, {}}, std::nullopt, 0, 0);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->captionHeight, 0);
    EXPECT_EQ(bare->captionTop, std::nullopt);

    const auto captioned = Frame::figureRow({square, 0, 200.0, 300.0, {}}, std::nullopt, 0, 0);
    ASSERT_TRUE(captioned);
    EXPECT_EQ(captioned->cardHeight, 200);
    EXPECT_EQ(captioned->captionHeight, 52);  // 300 − 200 − 36 − 12
    EXPECT_EQ(captioned->captionTop, 248.0);
    EXPECT_EQ(captioned->picture, Rect(0, 18, 200, 200));

    // Without a stored row size: a 1000-point picture at width 400 fits the 460-point box.
    const auto tall = Frame::figureRow({Rect(0, 0, 100, 1000), 0, {}, {}, {}}, std::nullopt, 0, 400);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->cardHeight, 460);
    EXPECT_EQ(tall->rowHeight, 496);
    EXPECT_DOUBLE_EQ(tall->cropScale, 0.46);
    EXPECT_DOUBLE_EQ(tall->picture.height(), 460);

    EXPECT_EQ(Frame::figureRow({square, -1, 200.0, 300.0, {}}, std::nullopt, 0, 0), std::nullopt);
    EXPECT_EQ(Frame::figureRow({square, 0, {}, {}, {}}, std::nullopt, 0, 0), std::nullopt);
}

TEST(ReadingCardFrame, FigureMapsOfUnchangedGeometryAreIdentityAndZonesNeedCaptions) {
    const Rect region(50, 60, 100, 100);
    const auto same = Frame::figureMap({region, 4, {}, {}, {}}, std::nullopt, region, 4, 300, 400);
    ASSERT_TRUE(same);
    EXPECT_TRUE(Frame::CardMap{*same}.isIdentity());
    ASSERT_TRUE(same->zones);  // a captioned row: the zones follow the picture's bottom
    EXPECT_DOUBLE_EQ(same->zones->storedPictureBottom, same->shown.picture.maxY());
    EXPECT_DOUBLE_EQ(same->zones->shownPictureBottom, same->shown.picture.maxY());

    const auto moved = Frame::figureMap({region, 4, 200.0, 300.0, {}}, std::nullopt, region, 4, 300, 400);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(Frame::CardMap{*moved}.isIdentity());

    const auto bare = Frame::figureRow({region, 0, 200.0, 248.0, {}}, std::nullopt, 0, 0);
    EXPECT_EQ(Frame::zones(*bare, moved->shown), std::nullopt);
    EXPECT_EQ(Frame::zones(moved->shown, *bare), std::nullopt);
}

TEST(ReadingCardFrame, PageRegionMapsRowPointsUpwardsAndSkipsTheCaptionBand) {
    // Crop (0, 0, 100, 100) drawn at scale 2 at (0, 18); caption band 248…300 of a 200 × 300 row.
    const auto row = *Frame::figureRow({Rect(0, 0, 100, 100), 0, 200.0, 300.0, {}}, std::nullopt, 0, 0);
    EXPECT_EQ(Frame::pageRegion({}, row), Frame::PageRegion{Frame::NoPoints{}});
    EXPECT_EQ(Frame::pageRegion({{0.5, 248.0 / 300}, {0.2, 1.0}}, row), Frame::PageRegion{Frame::CaptionOnly{}});
    // The picture's top left is the crop's top left: y at crop.maxY.
    EXPECT_EQ(Frame::pageRegion({{0, 18.0 / 300}, {1, 218.0 / 300}}, row),
              Frame::PageRegion(Frame::PageRect{{0, 0, 100, 100}, false}));
    EXPECT_EQ(Frame::pageRegion({{0, 18.0 / 300}, {0.5, 0.9}}, row),
              Frame::PageRegion(Frame::PageRect{{0, 100, 0, 0}, true}));
}

}  // namespace
}  // namespace quillar
