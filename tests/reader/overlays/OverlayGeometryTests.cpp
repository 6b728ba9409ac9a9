// The view-free geometry of the floating page overlays: free-text labels, hits and drops; sticky glyph frames, touch
// areas and hits; area-highlight rules, hits, fitting, resizing, handles and the action bar; the rubber band; and
// stored coordinates rounded to hundredths.
#include <gtest/gtest.h>

#include "Quillar/reader/overlays/FreeTextGeometry.h"
#include "Quillar/reader/overlays/PageRectRounding.h"
#include "Quillar/reader/overlays/RectHighlightGeometry.h"
#include "Quillar/reader/overlays/RectRubberBand.h"
#include "Quillar/reader/overlays/StickyGlyphGeometry.h"

using namespace quillar;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

const Rect letter(0, 0, 612, 792);

void expectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

TextAnnotation highlight(std::optional<std::string> text, double height, int positions = 1) {
    TextAnnotation a;
    a.id = "h";
    a.kind = AnnotationKind::highlight;
    a.text = std::move(text);
    for (int i = 0; i < positions; ++i) a.positions.push_back({{10, 100 + height}, {200, 100}, 1});
    return a;
}

}  // namespace

TEST(PageRectRounding, halvesGoAwayFromZeroAndCornersAreStoredTopLeftBottomRight) {
    EXPECT_DOUBLE_EQ(PageRectRounding::hundredths(0.125), 0.13);
    EXPECT_DOUBLE_EQ(PageRectRounding::hundredths(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(PageRectRounding::hundredths(1.004), 1.0);
    const AnnotationPosition p = PageRectRounding::position(Rect(10.125, 20.004, 30, 40.001), 3);
    EXPECT_EQ(p.topLeft, (Point{10.13, 60.01}));
    EXPECT_EQ(p.bottomRight, (Point{40.13, 20.0}));
    EXPECT_EQ(p.page, 3);
}

TEST(FreeTextGeometry, placementScalesTheFontNormalisesTheAngleAndHidesDegenerateBoxes) {
    // A 100 x 20 box at zoom 2: no font size in the annotation means 14 pt, shown at 28.
    auto placed = FreeTextGeometry::place({50, 10}, {250, 50}, {150, 30}, FreeTextGeometry::defaultFontSize * 2, -90);
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->width, 200);
    EXPECT_DOUBLE_EQ(placed->height, 40);
    EXPECT_DOUBLE_EQ(placed->fontSize, 28);
    EXPECT_DOUBLE_EQ(placed->rotation, 270);
    EXPECT_DOUBLE_EQ(placed->itemRotation(), -270);
    EXPECT_DOUBLE_EQ(FreeTextGeometry::normalizedRotation(720), 0);
    EXPECT_DOUBLE_EQ(FreeTextGeometry::normalizedRotation(-450), 270);
    // A tiny font still draws at 1 point.
    EXPECT_DOUBLE_EQ(FreeTextGeometry::place({0, 0}, {10, 10}, {5, 5}, 0.2, 0)->fontSize, 1);
    // One point or less across, or not finite (a page far off screen): hidden.
    EXPECT_FALSE(FreeTextGeometry::place({0, 0}, {1, 10}, {0, 5}, 14, 0));
    EXPECT_FALSE(FreeTextGeometry::place({0, 0}, {10, 10}, {std::numeric_limits<double>::infinity(), 5}, 14, 0));
}

TEST(FreeTextGeometry, theSmallestBoxUnderThePointWinsInItsOwnRotatedFrame) {
    const std::vector<FreeTextHitBox> boxes{
        {"big", Rect(100, 100, 200, 100), 0},
        {"small", Rect(150, 120, 50, 30), 0},
        {"same-as-small", Rect(150, 120, 50, 30), 0},
    };
    EXPECT_EQ(FreeTextGeometry::hit(boxes, {160, 130}), 1u);
    EXPECT_EQ(FreeTextGeometry::hit(boxes, {110, 110}), 0u);
    EXPECT_EQ(FreeTextGeometry::hit(boxes, {96, 96}), 0u) << "6 points of slop around a box";
    EXPECT_FALSE(FreeTextGeometry::hit(boxes, {92, 96}));

    // A tall thin box turned by 90 degrees lies across: a point to its side hits, one above its unrotated top not.
    const std::vector<FreeTextHitBox> turned{{"t", Rect(100, 100, 20, 100), 90}};
    EXPECT_TRUE(FreeTextGeometry::hit(turned, {70, 150}));
    EXPECT_FALSE(FreeTextGeometry::hit(turned, {110, 190}));
}

TEST(FreeTextGeometry, dropsAreHeldOnThePageByTheirRotatedBounds) {
    // Past the right edge: flush with it.
    expectRect(FreeTextGeometry::heldOnPage(Rect(580, 300, 100, 40), 0, letter), Rect(512, 300, 100, 40), "right");
    // Turned by 90 degrees the box is 40 wide on the page: its rotated bounds end at the right edge.
    const Rect turned = FreeTextGeometry::heldOnPage(Rect(580, 300, 100, 40), 90, letter);
    EXPECT_NEAR(turned.midX() + 20, 612, 1e-9);
    // Larger than the page: aligned to the left and bottom edges.
    expectRect(FreeTextGeometry::heldOnPage(Rect(-50, 900, 700, 900), 0, letter), Rect(0, 0, 700, 900), "large");
}

TEST(StickyGlyphGeometry, framesKeepTheirLeastSizeAndTouchAreasReachBeyondTheGlyph) {
    expectRect(StickyGlyphGeometry::pageRect({100, 200}), Rect(85, 183, 30, 34), "page rect");
    // Low zoom: 15 x 17 view points become 38 x 42 about the same centre; high zoom keeps the page's size.
    expectRect(StickyGlyphGeometry::viewRect(Rect(0, 0, 15, 17)), Rect(-11.5, -12.5, 38, 42), "low zoom");
    expectRect(StickyGlyphGeometry::viewRect(Rect(0, 0, 90, 102)), Rect(0, 0, 90, 102), "high zoom");
    expectRect(StickyGlyphGeometry::touchArea(Rect(0, 0, 20, 20)), Rect(-18, -18, 56, 56), "20 x 20");
    expectRect(StickyGlyphGeometry::touchArea(Rect(0, 0, 60, 60)), Rect(-10, -10, 80, 80), "60 x 60");
    EXPECT_FALSE(StickyGlyphGeometry::usable(Rect::null()));
    EXPECT_FALSE(StickyGlyphGeometry::usable(Rect(0, 0, 1, 40)));
    EXPECT_FALSE(StickyGlyphGeometry::usable(Rect(0, std::numeric_limits<double>::quiet_NaN(), 40, 40)));
    EXPECT_TRUE(StickyGlyphGeometry::usable(Rect(0, 0, 38, 42)));
}

TEST(StickyGlyphGeometry, overlappingGlyphsGoToTheNearerCentreThenTheTopmost) {
    const Rect a(0, 0, 38, 42), b(30, 0, 38, 42);
    // Nearer centre wins, whatever the order.
    EXPECT_EQ(StickyGlyphGeometry::hit({{"a", a, 9000}, {"b", b, 9000}}, {40, 21}), 1u);
    // Equal distances: the higher z, then the greater id.
    EXPECT_EQ(StickyGlyphGeometry::hit({{"a", a, 9000}, {"b", b, 9000}}, {34, 21}), 1u);
    EXPECT_EQ(StickyGlyphGeometry::hit({{"b", a, 9000}, {"a", b, 9000}}, {34, 21}), 0u);
    EXPECT_EQ(StickyGlyphGeometry::hit({{"a", a, 10000}, {"b", b, 9000}}, {34, 21}), 0u);
    // Hidden glyphs and points outside every touch area hit nothing.
    EXPECT_FALSE(StickyGlyphGeometry::hit({{"a", a, 9000, true}}, {19, 21}));
    EXPECT_FALSE(StickyGlyphGeometry::hit({{"a", a, 9000}}, {19, 80}));
}

TEST(StickyGlyphGeometry, dropsBeyondThePageLandOnItsEdge) {
    EXPECT_EQ(StickyGlyphGeometry::heldOnPage({300, -40}, letter), (Point{300, 0}));
    EXPECT_EQ(StickyGlyphGeometry::heldOnPage({700, 900}, letter), (Point{612, 792}));
    EXPECT_EQ(StickyGlyphGeometry::heldOnPage({300, 400}, letter), (Point{300, 400}));
}

TEST(RectHighlightGeometry, areaRuleOfImagesAndOneRectangleHighlights) {
    struct Case {
        const char* name;
        TextAnnotation annotation;
        bool area;
    };
    TextAnnotation image = highlight(std::nullopt, 10, 2);
    image.kind = AnnotationKind::image;
    TextAnnotation underline = highlight(std::nullopt, 60);
    underline.kind = AnnotationKind::underline;
    TextAnnotation tombstoned = highlight(std::nullopt, 60);
    tombstoned.tombstonedAt = TimePoint{};
    TextAnnotation deleting = highlight(std::nullopt, 60);
    deleting.pendingOp = AnnotationPendingOp::delete_;
    const Case cases[] = {
        {"quoted, 39 pt", highlight("a quote", 39), false},
        {"quoted, 40 pt", highlight("a quote", 40), true},
        {"blank text, 10 pt", highlight(" \n\t", 10), true},
        {"no text, 10 pt", highlight(std::nullopt, 10), true},
        {"two rectangles", highlight(std::nullopt, 60, 2), false},
        {"image of any shape", image, true},
        {"underline", underline, false},
        {"tombstoned", tombstoned, false},
        {"pending deletion", deleting, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RectHighlightGeometry::isAreaHighlight(c.annotation), c.area) << c.name;
}

TEST(RectHighlightGeometry, hitsTheSmallestAndTheEarlierOfEqualAreas) {
    const std::vector<Rect> rects{Rect(0, 0, 300, 300), Rect(50, 50, 100, 100), Rect(50, 50, 100, 100)};
    EXPECT_EQ(RectHighlightGeometry::hit(rects, {60, 60}), 1u);
    EXPECT_EQ(RectHighlightGeometry::hit(rects, {10, 10}), 0u);
    EXPECT_FALSE(RectHighlightGeometry::hit(rects, {400, 10}));
}

TEST(RectHighlightGeometry, clampingGrowsShiftsAndCutsToThePage) {
    struct Case {
        const char* name;
        Rect in;
        Rect out;
    };
    const Case cases[] = {
        {"inside", Rect(100, 100, 50, 60), Rect(100, 100, 50, 60)},
        {"tiny grows to 16 x 16", Rect(100, 100, 2, 3), Rect(100, 100, 16, 16)},
        {"off the left and bottom", Rect(-30, -20, 100, 100), Rect(0, 0, 100, 100)},
        {"off the right and top", Rect(580, 760, 100, 100), Rect(512, 692, 100, 100)},
        {"wider than the page is cut", Rect(-100, 100, 800, 50), Rect(0, 100, 612, 50)},
    };
    for (const Case& c : cases) expectRect(RectHighlightGeometry::clamp(c.in, letter), c.out, c.name);
}

TEST(RectHighlightGeometry, resizingMovesTheHeldEdgesAndFlipsPastTheOpposite) {
    const Rect r(100, 100, 100, 50);  // maxY 150 is the top
    using H = RectHighlightHandle;
    expectRect(RectHighlightGeometry::resizedRect(H::body, r, 10, -5), Rect(110, 95, 100, 50), "body");
    expectRect(RectHighlightGeometry::resizedRect(H::topLeft, r, 10, 5), Rect(110, 100, 90, 55), "top left");
    expectRect(RectHighlightGeometry::resizedRect(H::topRight, r, 10, 5), Rect(100, 100, 110, 55), "top right");
    expectRect(RectHighlightGeometry::resizedRect(H::bottomLeft, r, -10, -5), Rect(90, 95, 110, 55), "bottom left");
    expectRect(RectHighlightGeometry::resizedRect(H::bottomRight, r, 10, -5), Rect(100, 95, 110, 55),
               "bottom right");
    // The top-left corner dragged 150 to the right passes the right edge: the rectangle flips.
    expectRect(RectHighlightGeometry::resizedRect(H::topLeft, r, 150, 0), Rect(200, 100, 50, 50), "flipped");
}

TEST(RectHighlightGeometry, handlesAreFoundInCornerOrderThenTheBody) {
    using H = RectHighlightHandle;
    const Size big{200, 100};
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {-20, -20}), H::topLeft);
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {220, -20}), H::topRight);
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {-5, 120}), H::bottomLeft);
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {200, 100}), H::bottomRight);
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {100, 50}), H::body);
    EXPECT_EQ(RectHighlightGeometry::handleAt(big, {100, 107}), H::body) << "within 8 points of the outline";
    EXPECT_FALSE(RectHighlightGeometry::handleAt(big, {100, 109}));
    // A small outline: the handles' areas overlap and the first in corner order wins.
    EXPECT_EQ(RectHighlightGeometry::handleAt(Size{20, 20}, {10, 10}), H::topLeft);
}

TEST(RectHighlightGeometry, theActionBarSitsAboveBelowNearTheTopAndInsideTheView) {
    const Size view{800, 600};
    expectRect(RectHighlightGeometry::actionBarFrame(Rect(300, 200, 200, 100), view), Rect(356, 152, 88, 40),
               "above");
    expectRect(RectHighlightGeometry::actionBarFrame(Rect(300, 20, 200, 100), view), Rect(356, 128, 88, 40),
               "below near the top");
    expectRect(RectHighlightGeometry::actionBarFrame(Rect(-50, 200, 60, 100), view), Rect(8, 152, 88, 40),
               "left edge");
    expectRect(RectHighlightGeometry::actionBarFrame(Rect(780, 20, 60, 590), view), Rect(704, 552, 88, 40),
               "right and bottom");
    EXPECT_TRUE(RectHighlightGeometry::actionBarContains(Rect(0, 0, 88, 40), {-6, 45}));
    EXPECT_FALSE(RectHighlightGeometry::actionBarContains(Rect(0, 0, 88, 40), {-7, 20}));
}

TEST(RectRubberBand, followsTheFingerUntilItMovesThenSpansAndKeepsItsPlaceNearTheStart) {
    RectRubberBand band;
    EXPECT_FALSE(band.isActive());
    expectRect(band.begin(2, {100, 700}, {300, 200}), Rect(230, 150, 140, 100), "began");
    EXPECT_TRUE(band.isActive());
    // 10 points: still the default box, now around the finger.
    expectRect(band.move({310, 200}, {300, 200}), Rect(240, 150, 140, 100), "10 pt");
    EXPECT_FALSE(band.didMove());
    expectRect(band.move({400, 260}, {300, 200}), Rect(300, 200, 100, 60), "dragging");
    EXPECT_TRUE(band.didMove());
    expectRect(band.move({305, 200}, {300, 200}), Rect(300, 200, 100, 60), "back near the start");
    EXPECT_EQ(band.page(), 2);
    band.end();
    EXPECT_FALSE(band.isActive());
    EXPECT_FALSE(band.didMove());
    EXPECT_FALSE(band.startPagePoint());
}
