// The canvas logic without a view: strokes with their pressures, the vector eraser, the lasso, undo, and drawings
// set from outside while the user draws.
#include <gtest/gtest.h>

#include <vector>

#include "Quillar/ink/canvas/InkCanvasController.h"
#include "Quillar/ink/canvas/InkStrokeTessellation.h"

using namespace quillar;
using namespace quillar::platform::ink;

namespace {

struct Recorder {
    std::vector<bool> changes;  // userEdit of each drawingChanged
    explicit Recorder(InkCanvasController& c) {
        c.onDrawingChanged([this](bool user) { changes.push_back(user); });
    }
};

InkInputSample at(double x, double y, double t = 0, float force = 1) { return {{x, y}, t, force}; }

// A horizontal line of pen ink from (x0, y) to (x1, y), as the canvas would have drawn it.
Stroke line(double x0, double x1, double y) {
    std::vector<StrokePoint> points;
    for (double x = x0; x <= x1; x += 5) {
        StrokePoint p;
        p.location = {x, y};
        p.size = {2, 2};
        points.push_back(p);
    }
    return Stroke(Ink{InkType::pen, {0, 0, 0, 1}}, StrokePath(points));
}

void draw(InkCanvasController& c, std::vector<Point> path) {
    c.begin(at(path.front().x, path.front().y));
    for (std::size_t i = 1; i + 1 < path.size(); ++i) c.move(at(path[i].x, path[i].y));
    c.end(at(path.back().x, path.back().y));
}

}  // namespace

TEST(InkCanvasController, aStylusStrokeAddsOneStrokeWithItsPressuresAndOneUserChange) {
    InkCanvasController c;
    Recorder r(c);
    c.setTool(InkingTool(InkType::fountainPen, {1, 0, 0, 1}, 4));
    EXPECT_FALSE(c.isStroking());
    c.begin(at(10, 10, 0.00, 0.2f));
    EXPECT_TRUE(c.isStroking());
    c.move(at(20, 12, 0.01, 0.6f));
    ASSERT_TRUE(c.liveStroke());
    EXPECT_TRUE(r.changes.empty()) << "nothing is reported before the stroke ends";
    c.end(at(30, 15, 0.02, 1.0f));
    EXPECT_FALSE(c.isStroking());

    ASSERT_EQ(c.drawing().strokes().size(), 1u);
    const Stroke& s = c.drawing().strokes()[0];
    EXPECT_EQ(s.ink().type, InkType::fountainPen);
    ASSERT_EQ(s.path().size(), 3u);
    EXPECT_FLOAT_EQ(s.path().points()[0].force, 0.2f);
    EXPECT_FLOAT_EQ(s.path().points()[1].force, 0.6f);
    EXPECT_FLOAT_EQ(s.path().points()[2].force, 1.0f);
    EXPECT_LT(s.path().points()[0].size.width, s.path().points()[2].size.width) << "a lighter touch draws thinner";
    EXPECT_NEAR(s.path().points()[2].timeOffset, 0.02, 1e-9);
    EXPECT_EQ(s.path().points()[1].location, (Point{20, 12}));
    EXPECT_EQ(r.changes, std::vector<bool>{true});
    EXPECT_FALSE(c.liveStroke());
    EXPECT_TRUE(c.canUndo());
}

TEST(InkCanvasController, theMarkerKeepsItsWidthAndAlpha) {
    InkCanvasController c;
    c.setTool(InkingTool(InkType::marker, {1, 1, 0, 0.35f}, 20));
    c.begin(at(0, 0, 0, 0.1f));
    c.end(at(40, 0, 0.1, 0.9f));
    ASSERT_EQ(c.drawing().strokes().size(), 1u);
    const Stroke& s = c.drawing().strokes()[0];
    EXPECT_FLOAT_EQ(s.ink().color.alpha, 0.35f);
    for (const StrokePoint& p : s.path().points()) EXPECT_FLOAT_EQ(p.size.width, 20);
}

TEST(InkCanvasController, theEraserRemovesEachCrossedStrokeWholeAsOneStep) {
    InkCanvasController c;
    c.setDrawing(Drawing({line(0, 100, 10), line(0, 100, 50), line(0, 100, 90)}));
    Recorder r(c);
    c.setTool(EraserTool{});
    draw(c, {{50, 0}, {50, 30}, {50, 60}});  // crosses the first two
    ASSERT_EQ(c.drawing().strokes().size(), 1u);
    EXPECT_EQ(c.drawing().strokes()[0], line(0, 100, 90));
    EXPECT_EQ(r.changes, std::vector<bool>{true});

    c.undo();
    EXPECT_EQ(c.drawing().strokes().size(), 3u);
    c.redo();
    EXPECT_EQ(c.drawing().strokes().size(), 1u);
    EXPECT_EQ(r.changes, (std::vector<bool>{true, true, true}));

    draw(c, {{0, 200}, {100, 200}});  // touches nothing: no step, no change
    EXPECT_EQ(r.changes.size(), 3u);
}

TEST(InkCanvasController, theEraserReachesAStrokeByItsWidthAndTransform) {
    const Stroke moved(Ink{InkType::pen, {}}, line(0, 100, 10).path(), Affine::translation(0, 100));
    EXPECT_TRUE(InkCanvasController::strokeTouches(moved, {50, 105}, {50, 105}, InkCanvasController::eraserRadius));
    EXPECT_FALSE(InkCanvasController::strokeTouches(moved, {50, 10}, {50, 10}, InkCanvasController::eraserRadius));
    EXPECT_FALSE(InkCanvasController::strokeTouches(moved, {50, 116}, {60, 116}, InkCanvasController::eraserRadius));
}

TEST(InkCanvasController, theLassoMovesTheEnclosedStrokesByTheirTransformsAndTheRestStay) {
    InkCanvasController c;
    const Drawing start({line(10, 40, 10), line(10, 40, 20), line(200, 240, 200)});
    c.setDrawing(start);
    Recorder r(c);
    c.setTool(LassoTool{});
    draw(c, {{0, 0}, {60, 0}, {60, 30}, {0, 30}, {0, 1}});
    EXPECT_EQ(c.selection(), (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(r.changes.empty()) << "selecting changes nothing";

    draw(c, {{20, 15}, {70, 65}, {120, 115}});  // a drag from inside the selection
    ASSERT_EQ(c.drawing().strokes().size(), 3u);
    for (int i : {0, 1}) {
        const Stroke& s = c.drawing().strokes()[i];
        EXPECT_EQ(s.transform(), Affine::translation(100, 100));
        EXPECT_EQ(s.path(), start.strokes()[i].path()) << "the points stay; the transform moves them";
    }
    EXPECT_EQ(c.drawing().strokes()[2], start.strokes()[2]);
    EXPECT_EQ(r.changes, std::vector<bool>{true});

    c.undo();
    EXPECT_EQ(c.drawing(), start);
}

TEST(InkCanvasController, aDrawingSetFromOutsideIsProgrammaticAndDropsTheSelection) {
    InkCanvasController c;
    c.setDrawing(Drawing({line(10, 40, 10)}));
    c.setTool(LassoTool{});
    draw(c, {{0, 0}, {60, 0}, {60, 30}, {0, 30}});
    ASSERT_EQ(c.selection().size(), 1u);
    Recorder r(c);
    c.setDrawing(Drawing({line(10, 40, 10), line(0, 10, 300)}));
    EXPECT_EQ(r.changes, std::vector<bool>{false});
    EXPECT_TRUE(c.selection().empty());
    EXPECT_FALSE(c.canUndo()) << "a drawing put in from outside is no step of the user's";
}

TEST(InkCanvasController, aDrawingSetMidStrokeKeepsTheStrokeAndTakesItAtItsEnd) {
    InkCanvasController c;
    c.setDrawing(Drawing({line(0, 50, 10)}));
    Recorder r(c);
    c.begin(at(100, 100));
    c.move(at(120, 110));
    const Drawing pushed({line(0, 50, 300), line(0, 50, 400)});
    c.setDrawing(pushed);
    EXPECT_TRUE(c.isStroking());
    ASSERT_TRUE(c.liveStroke());
    c.move(at(140, 120));
    c.end(at(160, 130));
    ASSERT_EQ(c.drawing().strokes().size(), 3u);
    EXPECT_EQ(c.drawing().strokes()[0], pushed.strokes()[0]);
    EXPECT_EQ(c.drawing().strokes()[1], pushed.strokes()[1]);
    EXPECT_EQ(c.drawing().strokes()[2].path().size(), 4u);
    EXPECT_EQ(r.changes, (std::vector<bool>{false, true}));
    c.undo();
    EXPECT_EQ(c.drawing(), pushed) << "undo takes back the stroke, not the drawing that was pushed";
}

TEST(InkCanvasController, cancelDropsTheGestureAndClearUndoForgetsTheSteps) {
    InkCanvasController c;
    c.begin(at(0, 0));
    c.move(at(10, 10));
    c.cancel();
    EXPECT_FALSE(c.isStroking());
    EXPECT_TRUE(c.drawing().empty());
    draw(c, {{0, 0}, {10, 10}});
    EXPECT_TRUE(c.canUndo());
    c.clearUndo();
    EXPECT_FALSE(c.canUndo());
    c.undo();
    EXPECT_EQ(c.drawing().strokes().size(), 1u);
}

TEST(InkStrokeTessellation, twoVerticesPerKeptPointAndNothingOutsideTheWindow) {
    std::vector<InkStripVertex> strip;
    const Stroke s = line(0, 100, 10);  // 21 points 5 pt apart, 2 pt wide
    ASSERT_TRUE(InkStrokeTessellation::tessellate(s, 1, std::nullopt, strip));
    EXPECT_EQ(strip.size(), 42u);
    EXPECT_FLOAT_EQ(strip[0].y, 11);
    EXPECT_FLOAT_EQ(strip[1].y, 9);
    // At a tenth of a pixel per point, points 5 pt apart are closer than half a pixel: fewer are kept.
    ASSERT_TRUE(InkStrokeTessellation::tessellate(s, 0.05, std::nullopt, strip));
    EXPECT_LT(strip.size(), 42u);
    EXPECT_FALSE(InkStrokeTessellation::tessellate(s, 1, Rect(0, 200, 100, 100), strip));
    EXPECT_TRUE(strip.empty());
}
