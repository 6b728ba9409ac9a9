#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

#include "Platform/ink/DrawingLimits.h"
#include "Platform/ink/DrawingPolicy.h"
#include "Platform/ink/Tool.h"
#include "tests/ink/drawing/FixtureDrawing.h"

using namespace quillar;
using namespace quillar::platform::ink;

namespace {

StrokePoint pointAt(double x, double y, float width, float height) {
    StrokePoint p;
    p.location = {x, y};
    p.size = {width, height};
    return p;
}

Stroke strokeOf(std::vector<StrokePoint> points, Affine transform = Affine::identity(),
                std::optional<BezierPath> mask = std::nullopt) {
    return Stroke({InkType::pen, {0, 0, 0, 1}}, StrokePath(std::move(points)), transform, std::move(mask));
}

BezierPath boxPath(double x0, double y0, double x1, double y1) {
    BezierPath path;
    path.moveTo({x0, y0});
    path.lineTo({x1, y0});
    path.lineTo({x1, y1});
    path.lineTo({x0, y1});
    path.close();
    return path;
}

}  // namespace

TEST(Stroke, RenderBoundsAreThePointSquaresMappedAndMasked) {
    const StrokePoint one = pointAt(10, 20, 4, 2);
    EXPECT_EQ(strokeOf({one}).renderBounds(), Rect(8, 18, 4, 4));
    EXPECT_EQ(strokeOf({one}, Affine::translation(5, 0)).renderBounds(), Rect(13, 18, 4, 4));
    EXPECT_TRUE(strokeOf({}).renderBounds().isNull());
    EXPECT_EQ(strokeOf({one, pointAt(30, 25, 1, 6)}).renderBounds(), Rect(8, 18, 25, 10));
    // A quarter turn maps the square onto a square about the turned location.
    Rect turned = strokeOf({one}, Affine::rotation(std::numbers::pi / 2)).renderBounds();
    EXPECT_NEAR(turned.origin.x, -22, 1e-9);
    EXPECT_NEAR(turned.origin.y, 8, 1e-9);
    EXPECT_NEAR(turned.width(), 4, 1e-9);
    // The mask is mapped by the transform too, then cuts the bounds; a mask beside the stroke leaves nothing.
    EXPECT_EQ(strokeOf({one}, Affine::identity(), boxPath(9, 19, 20, 20.5)).renderBounds(), Rect(9, 19, 3, 1.5));
    EXPECT_EQ(strokeOf({one}, Affine::translation(5, 0), boxPath(9, 19, 20, 20.5)).renderBounds(),
              Rect(14, 19, 3, 1.5));
    EXPECT_TRUE(strokeOf({one}, Affine::identity(), boxPath(100, 100, 110, 110)).renderBounds().isNull());
    EXPECT_TRUE(strokeOf({one}, Affine::identity(), BezierPath()).renderBounds().isNull());
}

// Stored stroke keys depend on the bounds to the last bit: they must be those of mapping every point's square with
// Affine::apply(Rect) and gathering the edges, signed zeros included.
TEST(Stroke, RenderBoundsFollowTheRectangleMappingToTheBit) {
    auto reference = [](const std::vector<StrokePoint>& points, const Affine& t) {
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const auto& p : points) {
            double side = std::max(double(p.size.width), double(p.size.height));
            Rect square = t.apply(Rect(p.location.x - side / 2, p.location.y - side / 2, side, side));
            x0 = std::min(x0, square.minX());
            y0 = std::min(y0, square.minY());
            x1 = std::max(x1, square.maxX());
            y1 = std::max(y1, square.maxY());
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    auto bits = [](const Rect& r) {
        std::vector<std::uint64_t> bits;
        for (double v : {r.origin.x, r.origin.y, r.size.width, r.size.height})
            bits.push_back(std::bit_cast<std::uint64_t>(v));
        return bits;
    };
    std::mt19937_64 random(101);
    auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
    const Affine transforms[] = {Affine::identity(), Affine::translation(-0.0, 0.0), Affine::rotation(0.7),
                                 Affine::scale(-2, 0.5), {0.6, 0.8, -0.8, 0.6, 1e9, -1e9}, {1, 0, 0, 1, 0, 1e-300}};
    for (int round = 0; round < 300; ++round) {
        std::vector<StrokePoint> points;
        for (int i = 0; i < 1 + round % 7; ++i) {
            if (round % 5 == 0)
                points.push_back(pointAt(-0.0, -0.0, 0, 0));
            else
                points.push_back(
                    pointAt(uniform(-1e6, 1e6), uniform(-1e3, 1e3), float(uniform(-3, 8)), float(uniform(-3, 8))));
        }
        for (const Affine& t : transforms)
            ASSERT_EQ(bits(strokeOf(points, t).renderBounds()), bits(reference(points, t))) << round;
    }
}

TEST(Stroke, CopiesShareTheirPoints) {
    const Drawing drawing = inkfixture::drawing();
    const Drawing copy = drawing;
    EXPECT_EQ(&copy.strokes(), &drawing.strokes());
    const Stroke stroke = drawing.strokes()[1];
    const StrokePath path = stroke.path();
    EXPECT_EQ(path.points().data(), drawing.strokes()[1].path().points().data());
    EXPECT_EQ(&stroke.mask(), &drawing.strokes()[1].mask());
}

TEST(Stroke, ValuesBeyondTheLimitsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto withPoint = [](std::function<void(StrokePoint&)> change) {
        return [change] {
            StrokePoint p = pointAt(1, 2, 3, 4);
            change(p);
            StrokePath({p});
        };
    };
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"location not a number", withPoint([nan](StrokePoint& p) { p.location.x = nan; })},
        {"location over 1e9", withPoint([](StrokePoint& p) { p.location.y = -1.000001e9; })},
        {"infinite size", withPoint([inf](StrokePoint& p) { p.size.height = inf; })},
        {"infinite time offset", withPoint([](StrokePoint& p) { p.timeOffset = 1 / 0.0; })},
        {"opacity not a number", withPoint([](StrokePoint& p) { p.opacity = std::nanf(""); })},
        {"infinite lateral jitter", withPoint([inf](StrokePoint& p) { p.lateralJitter = inf; })},
        {"date not a number", [nan] { StrokePath({}, nan); }},
        {"too many points", [] { StrokePath(std::vector<StrokePoint>(DrawingLimits::pointsPerStroke + 1)); }},
        {"transform over 1e9", [] { strokeOf({}, Affine::scale(2e9, 1)); }},
        {"colour not a number", [] { Stroke({InkType::pen, {std::nanf(""), 0, 0, 1}}, StrokePath()); }},
        {"unknown ink type", [] { Stroke({InkType(7), {}}, StrokePath()); }},
        {"mask point over 1e9", [] { BezierPath().lineTo({0, 2e9}); }},
        {"mask moved beyond 1e9", [] { boxPath(0, 0, 9e8, 1).transformed(Affine::translation(2e8, 0)); }},
        {"too many strokes", [] { Drawing(std::vector<Stroke>(DrawingLimits::strokes + 1, strokeOf({}))); }},
        {"too many points in all",
         [] {
             Stroke large = strokeOf(std::vector<StrokePoint>(DrawingLimits::pointsPerStroke));
             Drawing(std::vector<Stroke>(DrawingLimits::pointsPerDrawing / DrawingLimits::pointsPerStroke + 1, large));
         }},
    };
    for (const auto& [name, build] : refusals) EXPECT_THROW(build(), std::invalid_argument) << name;
    BezierPath full;
    for (std::size_t i = 0; i < DrawingLimits::maskElements; ++i) full.close();
    EXPECT_THROW(full.close(), std::invalid_argument);
    // The largest values are accepted, and the bounds they give still fit 64-bit integers.
    Stroke far = strokeOf({pointAt(1e9, -1e9, 1e9, 1e9)}, {1e9, -1e9, 1e9, 1e9, 1e9, -1e9});
    EXPECT_LT(far.renderBounds().width(), 9.2e18);
}

TEST(BezierPath, BoundsCoverEveryPointAndFollowTheTransform) {
    BezierPath path;
    path.moveTo({0, 0});
    path.quadTo({10, -5}, {20, 0});
    path.cubicTo({25, 5}, {15, 30}, {5, 12});
    path.close();
    EXPECT_EQ(path.bounds(), Rect(0, -5, 25, 35));
    EXPECT_TRUE(BezierPath().bounds().isNull());
    BezierPath moved = path.transformed(Affine::translation(1, 2));
    EXPECT_EQ(moved.bounds(), Rect(1, -3, 25, 35));
    ASSERT_EQ(moved.elements().size(), 4u);
    EXPECT_EQ(moved.elements()[3].verb, BezierPath::Verb::close);
}

TEST(InkingTool, WidthIsKeptWithinTheInkTypesRange) {
    for (InkType type : {InkType::pen, InkType::pencil, InkType::marker, InkType::monoline, InkType::fountainPen})
        EXPECT_EQ(InkingTool::validWidthRange(type), (InkingTool::WidthRange{0.5, 32}));
    struct Case {
        double given, kept;
    } cases[] = {{1.5, 1.5}, {3, 3}, {6, 6}, {20, 20}, {40, 32}, {0.1, 0.5}, {std::nan(""), 0.5}};
    for (auto c : cases) EXPECT_EQ(InkingTool(InkType::fountainPen, {1, 0, 0, 1}, c.given).width(), c.kept) << c.given;
    Tool tool = InkingTool(InkType::marker, {1, 1, 0, 0.35f}, 20);
    EXPECT_EQ(std::get<InkingTool>(tool).ink(), (Ink{InkType::marker, {1, 1, 0, 0.35f}}));
    EXPECT_TRUE(std::holds_alternative<EraserTool>(Tool(EraserTool())));
}

TEST(DrawingPolicy, RawValuesAndNames) {
    EXPECT_EQ(int(DrawingPolicy::anyInput), 1);
    EXPECT_EQ(int(DrawingPolicy::pencilOnly), 2);
    EXPECT_EQ(name(DrawingPolicy::anyInput), "anyInput");
    EXPECT_EQ(name(DrawingPolicy::pencilOnly), "pencilOnly");
}
