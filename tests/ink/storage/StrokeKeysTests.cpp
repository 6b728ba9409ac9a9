#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <numeric>

#include "Quillar/ink/storage/PreferredInkDrawingPolicy.h"
#include "Quillar/ink/storage/StrokeKeys.h"

using namespace quillar;
using namespace quillar::platform::ink;

namespace {

StrokePoint pointAt(double x, double y, float width, float height, float azimuth = 0) {
    StrokePoint p;
    p.location = {x, y};
    p.size = {width, height};
    p.azimuth = azimuth;
    p.force = 0.5f;
    return p;
}

Stroke stroke(std::vector<StrokePoint> points, Color color = {0, 0, 0, 1}, Affine transform = Affine::identity(),
              std::optional<BezierPath> mask = std::nullopt) {
    return Stroke({InkType::pen, color}, StrokePath(std::move(points), 1700000000), transform, std::move(mask));
}

}  // namespace

TEST(StrokeKeys, ColourComponentsAreQuantisedToSixteenths) {
    struct Case {
        float component;
        int quantised;
    } cases[] = {{1.0f, 240}, {0.5f, 128}, {0.05f, 0}, {0.06f, 0}, {0.063f, 16}, {1.2f, 255},
                 {0, 0},      {-0.5f, 0},  {1e30f, 255}};
    for (auto c : cases) {
        EXPECT_EQ(strokeColorComponents({c.component, 0, 0, 1}).red, c.quantised) << c.component;
        EXPECT_EQ(strokeColorComponents({0, 0, c.component, 0}).blue, c.quantised) << c.component;
    }
    EXPECT_EQ(strokeColorComponents({1, 1, 1, 1}), (StrokeColorComponents{240, 240, 240}));
}

TEST(StrokeKeys, KeyHashesRoundedBoundsPointCountAndColour) {
    // Squares (10, -4)-(14, 0), (19, -1)-(21, 1) and (27, -1)-(31, 3): bounds (10, -4, 21, 7).
    const Stroke threePoints = stroke({pointAt(12, -2, 4, 4), pointAt(20, 0, 2, 1), pointAt(29, 1, 4, 3)});
    ASSERT_EQ(threePoints.renderBounds(), Rect(10, -4, 21, 7));
    EXPECT_EQ(strokeKey(threePoints), "2ebae363c23a8e75");
    const Stroke onePoint = stroke({pointAt(10, 20, 4, 2)}, {1, 0, 0, 1});
    ASSERT_EQ(onePoint.renderBounds(), Rect(8, 18, 4, 4));
    EXPECT_EQ(strokeKey(onePoint), "73fcf40734f3308e");
    // Other points whose bounds round alike, with the same count and colour, share the key.
    EXPECT_EQ(strokeKey(stroke({pointAt(10.5, 19.8, 4.4, 1)}, {0.99f, 0.04f, 0, 0.2f})), "73fcf40734f3308e");
    EXPECT_EQ(strokeKey(stroke({pointAt(12.2, -1.9, 4.4, 4), pointAt(28.8, 0.5, 4, 4), pointAt(20, 0, 1, 1)})),
              "2ebae363c23a8e75");
    // Halves round away from zero: an origin of 9.5 counts as 10, one of 10.5 as 11.
    auto shifted = [](double dx) {
        return stroke({pointAt(12 + dx, -2, 4, 4), pointAt(20 + dx, 0, 2, 1), pointAt(29 + dx, 1, 4, 3)});
    };
    EXPECT_EQ(strokeKey(shifted(-0.5)), "2ebae363c23a8e75");
    EXPECT_NE(strokeKey(shifted(0.5)), "2ebae363c23a8e75");
    EXPECT_NE(strokeKey(stroke({pointAt(10, 20, 4, 2), pointAt(10, 20, 4, 2)}, {1, 0, 0, 1})), "73fcf40734f3308e");
    EXPECT_NE(strokeKey(stroke({pointAt(10, 20, 4, 2)}, {0, 1, 0, 1})), "73fcf40734f3308e");
}

TEST(StrokeKeys, StrokesWithoutBoundsFeedZeroBounds) {
    // FNV-1a of (0, 0, 0, 0, count, colour) for a stroke without points and for one its mask leaves empty.
    BezierPath elsewhere;
    elsewhere.moveTo({500, 500});
    const Stroke empty = stroke({});
    const Stroke maskedAway = stroke({pointAt(10, 20, 4, 2)}, {0, 0, 0, 1}, Affine::identity(), elsewhere);
    ASSERT_TRUE(empty.renderBounds().isNull());
    ASSERT_TRUE(maskedAway.renderBounds().isNull());
    EXPECT_EQ(strokeKey(empty), "b9b23f3a46fd0825");
    EXPECT_EQ(strokeKey(maskedAway), "b4598c53a406c7a4");
}

TEST(StrokeKeys, KeysAreLowerCaseHexWithoutLeadingZeros) {
    std::vector<Stroke> strokes;
    for (int i = 0; i < 300; ++i)
        strokes.push_back(stroke({pointAt(i * 7.0, -i * 3.0, 2, 2)}, {float(i) / 300, 0.5f, 0, 1}));
    const auto keys = strokeKeys(Drawing(strokes));
    ASSERT_EQ(keys.size(), strokes.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i], strokeKey(strokes[i]));
        EXPECT_EQ(keys[i].find_first_not_of("0123456789abcdef"), std::string::npos) << keys[i];
        EXPECT_NE(keys[i][0], '0');
        EXPECT_LE(keys[i].size(), 16u);
    }
    // Read back from its bytes, a drawing keeps its keys.
    const Drawing drawing(strokes);
    EXPECT_EQ(strokeKeys(Drawing::decode(drawing.encode())), keys);
}

TEST(StrokeKeys, ContainsAllCountsOccurrences) {
    using Keys = std::vector<std::string>;
    EXPECT_TRUE(containsAllStrokeKeys(Keys{"a", "a", "b"}, Keys{"a", "b"}));
    EXPECT_FALSE(containsAllStrokeKeys(Keys{"a", "b"}, Keys{"a", "a"}));
    EXPECT_FALSE(containsAllStrokeKeys(Keys{"a", "b"}, Keys{"c"}));
    EXPECT_TRUE(containsAllStrokeKeys(Keys{"x"}, Keys{}));
    EXPECT_TRUE(containsAllStrokeKeys(Keys{}, Keys{}));
}

TEST(StrokeKeys, RegionsGoTopDownThenRightToLeft) {
    const std::vector<Rect> regions = {Rect(50, 600, 100, 100), Rect(300, 650, 100, 50), Rect(10, 400, 100, 100)};
    std::vector<std::size_t> order(regions.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return regionPrecedes(i, j, regions); });
    EXPECT_EQ(order, (std::vector<std::size_t>{1, 0, 2}));
    const std::vector<Rect> same = {Rect(0, 0, 1, 1), Rect(0, 0, 1, 1)};
    EXPECT_TRUE(regionPrecedes(1, 0, same));
    EXPECT_FALSE(regionPrecedes(0, 1, same));
}

TEST(StrokeKeys, BakingMovesTheTransformIntoPointsAndMask) {
    BezierPath mask;
    mask.moveTo({0, 0});
    mask.lineTo({10, 0});
    mask.close();
    const Stroke plain = stroke({pointAt(1, 2, 3, 4, 0.25f)});
    const Affine quarterTurn = Affine::rotation(std::numbers::pi / 2).concatenating(Affine::translation(100, 0));
    const Stroke rotated =
        stroke({pointAt(10, 0, 3, 4, 0.25f), pointAt(0, 10, 5, 6, 0)}, {0, 0, 1, 1}, quarterTurn, mask);

    const Drawing identities({plain, plain});
    const Drawing unchanged = bakeStrokeTransforms(identities);
    EXPECT_EQ(&unchanged.strokes(), &identities.strokes());

    const Drawing baked = bakeStrokeTransforms(Drawing({plain, rotated}));
    ASSERT_EQ(baked.strokes().size(), 2u);
    EXPECT_EQ(baked.strokes()[0], plain);
    const Stroke& bakedStroke = baked.strokes()[1];
    EXPECT_TRUE(bakedStroke.transform().isIdentity());
    EXPECT_EQ(bakedStroke.ink(), rotated.ink());
    EXPECT_EQ(bakedStroke.path().creationDate(), rotated.path().creationDate());
    auto points = bakedStroke.path().points();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].location.x, 100, 1e-9);
    EXPECT_NEAR(points[0].location.y, 10, 1e-9);
    EXPECT_NEAR(points[1].location.x, 90, 1e-9);
    EXPECT_NEAR(points[1].location.y, 0, 1e-9);
    EXPECT_FLOAT_EQ(points[0].azimuth, float(0.25 + std::numbers::pi / 2));
    EXPECT_FLOAT_EQ(points[1].azimuth, float(std::numbers::pi / 2));
    EXPECT_EQ(points[1].size, (StrokePoint::Size{5, 6}));
    EXPECT_EQ(points[1].force, 0.5f);
    ASSERT_TRUE(bakedStroke.mask());
    EXPECT_NEAR(bakedStroke.mask()->elements()[1].points[0].x, 100, 1e-9);
    EXPECT_NEAR(bakedStroke.mask()->elements()[1].points[0].y, 10, 1e-9);
    // Baking keeps where the stroke lies, up to rounding of the turn.
    EXPECT_NEAR(bakedStroke.renderBounds().minX(), rotated.renderBounds().minX(), 1e-9);
    EXPECT_NEAR(bakedStroke.renderBounds().maxY(), rotated.renderBounds().maxY(), 1e-9);
}

TEST(StrokeKeys, BakingThatWouldLeaveTheLimitsKeepsTheStroke) {
    const Stroke far = stroke({pointAt(9e8, 0, 1, 1)}, {0, 0, 0, 1}, Affine::scale(1000, 1));
    EXPECT_EQ(bakeStrokeTransform(far), far);
}

TEST(PreferredInkDrawingPolicy, AnyInputDraws) {
    EXPECT_EQ(preferredInkDrawingPolicy(), DrawingPolicy::anyInput);
    EXPECT_EQ(int(preferredInkDrawingPolicy()), 1);
    EXPECT_EQ(name(preferredInkDrawingPolicy()), "anyInput");
}
