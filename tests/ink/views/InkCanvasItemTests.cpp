// The ink canvas item offscreen, driven by synthetic pen, mouse and touch-free input through its window: strokes
// with pressures from a stylus, the mouse under either policy, the stroking state, drawings set mid-stroke, and the
// scene graph taking a stroke in progress without touching the others.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTabletEvent>
#include <memory>

#include "Quillar/ink/views/InkCanvasItem.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "tests/support/Screenshot.h"

using namespace quillar;
using namespace quillar::platform::ink;
using namespace quillar::test;

namespace {

const QPointingDevice* stylus() {
    static const QPointingDevice device(
        "test stylus", 4242, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt |
            QInputDevice::Capability::YTilt,
        1, 2);
    return &device;
}

struct Canvas {
    InkCanvasItem* item = new InkCanvasItem;
    std::unique_ptr<QQuickWindow> window = hostInWindow(*item, 400, 300);
    std::vector<bool> changes;

    Canvas() {
        QObject::connect(item, &InkCanvasItem::drawingChanged, [this](bool user) { changes.push_back(user); });
        // On a real display a window not yet exposed is grabbed through a scene graph of its own each time.
        for (int i = 0; i < 100 && !window->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    ~Canvas() { delete item; }

    bool tablet(QEvent::Type type, QPointF at, qreal pressure, Qt::MouseButtons buttons = Qt::LeftButton) {
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, stylus(), at, window->mapToGlobal(at), pressure, 20, 0, 0, 0, 0, Qt::NoModifier,
                           button, type == QEvent::TabletRelease ? Qt::NoButton : buttons);
        QCoreApplication::sendEvent(window.get(), &event);
        return event.isAccepted();
    }
    void mouse(QEvent::Type type, QPointF at) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, window->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
    }
    void mouseStroke(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 4; ++i) mouse(QEvent::MouseMove, from + (to - from) * (i / 4.0));
        mouse(QEvent::MouseButtonRelease, to);
    }
};

}  // namespace

TEST(InkCanvasItem, aStylusStrokeAddsOneStrokeWithItsPressuresAndOneUserChange) {
    Canvas c;
    c.item->setDrawingPolicy(DrawingPolicy::pencilOnly);
    int stroking = 0;
    QObject::connect(c.item, &InkCanvasItem::strokingChanged, [&] { ++stroking; });
    EXPECT_TRUE(c.tablet(QEvent::TabletPress, {50, 50}, 0.25));
    EXPECT_TRUE(c.item->isStroking());
    c.tablet(QEvent::TabletMove, {80, 60}, 0.5);
    c.tablet(QEvent::TabletMove, {110, 70}, 0.75);
    EXPECT_TRUE(c.item->isStroking());
    EXPECT_TRUE(c.changes.empty());
    c.tablet(QEvent::TabletRelease, {140, 80}, 1.0);
    EXPECT_FALSE(c.item->isStroking());
    EXPECT_EQ(stroking, 2);

    ASSERT_EQ(c.item->drawing().strokes().size(), 1u);
    const auto points = c.item->drawing().strokes()[0].path().points();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0].force, 0.25f);
    EXPECT_FLOAT_EQ(points[1].force, 0.5f);
    EXPECT_FLOAT_EQ(points[2].force, 0.75f);
    EXPECT_FLOAT_EQ(points[3].force, 1.0f);
    EXPECT_NEAR(points[0].altitude, 3.14159265 / 2 - 20 * 3.14159265 / 180, 1e-4) << "a pen leaning 20°";
    EXPECT_EQ(points[0].location, (Point{50, 50}));
    EXPECT_EQ(c.changes, std::vector<bool>{true});
}

TEST(InkCanvasItem, theMouseDrawsUnderAnyInputButNotWhenOnlyAPencilMay) {
    Canvas c;
    c.mouseStroke({10, 10}, {100, 100});
    EXPECT_EQ(c.item->drawing().strokes().size(), 1u);
    EXPECT_EQ(c.changes, std::vector<bool>{true});

    c.item->setDrawingPolicy(DrawingPolicy::pencilOnly);
    c.mouseStroke({10, 200}, {100, 250});
    EXPECT_EQ(c.item->drawing().strokes().size(), 1u);
    EXPECT_EQ(c.changes.size(), 1u);
}

TEST(InkCanvasItem, theEraserAndTheLassoWorkFromPointerInput) {
    Canvas c;
    c.mouseStroke({10, 20}, {300, 20});
    c.mouseStroke({10, 40}, {300, 40});
    c.mouseStroke({10, 200}, {300, 200});
    ASSERT_EQ(c.item->strokeCount(), 3);

    // The lasso around the first two, then a drag of them by (0, 100).
    c.item->setTool(LassoTool{});
    c.mouse(QEvent::MouseButtonPress, {0, 0});
    for (QPointF p : {QPointF(320, 0), QPointF(320, 60), QPointF(0, 60)}) c.mouse(QEvent::MouseMove, p);
    c.mouse(QEvent::MouseButtonRelease, {0, 2});
    EXPECT_EQ(c.item->controller().selection(), (std::vector<std::size_t>{0, 1}));
    c.mouseStroke({150, 30}, {150, 130});
    const auto& moved = c.item->drawing().strokes();
    EXPECT_EQ(moved[0].transform(), Affine::translation(0, 100));
    EXPECT_EQ(moved[1].transform(), Affine::translation(0, 100));
    EXPECT_TRUE(moved[2].transform().isIdentity());

    // The eraser across where the first stroke now lies removes it whole.
    c.item->setTool(EraserTool{});
    c.mouseStroke({100, 100}, {100, 130});
    ASSERT_EQ(c.item->strokeCount(), 2);
    EXPECT_EQ(c.item->drawing().strokes()[0].transform(), Affine::translation(0, 100));
    EXPECT_EQ(c.item->drawing().strokes()[0].path().points()[0].location.y, 40);
    EXPECT_EQ(c.changes, (std::vector<bool>{true, true, true, true, true}));
    c.item->undo();
    EXPECT_EQ(c.item->strokeCount(), 3);
}

TEST(InkCanvasItem, aHoveringPenIsReportedForTheHoverRing) {
    Canvas c;
    c.item->setZoomScale(2);
    std::vector<QPointF> hovered;
    QObject::connect(c.item, &InkCanvasItem::hoverMoved, [&](QPointF p, qreal) { hovered.push_back(p); });
    c.tablet(QEvent::TabletMove, {80, 60}, 0, Qt::NoButton);
    EXPECT_EQ(hovered, std::vector<QPointF>{QPointF(40, 30)});
    EXPECT_TRUE(c.item->drawing().empty());
}

TEST(InkCanvasItem, inputPointsArePagePointsThroughTheZoomScaleAndContentOffset) {
    Canvas c;
    c.item->setZoomScale(2);
    c.item->setContentOffset({100, 40});
    c.mouseStroke({0, 0}, {100, 60});
    ASSERT_EQ(c.item->drawing().strokes().size(), 1u);
    const auto points = c.item->drawing().strokes()[0].path().points();
    EXPECT_EQ(points.front().location, (Point{50, 20}));
    EXPECT_EQ(points.back().location, (Point{100, 50}));
}

TEST(InkCanvasItem, setDrawingIsProgrammaticAndADrawingSetMidStrokeKeepsTheStroke) {
    Canvas c;
    c.tablet(QEvent::TabletPress, {50, 50}, 0.5);
    c.tablet(QEvent::TabletMove, {60, 60}, 0.5);
    c.item->setDrawing(Drawing());
    EXPECT_TRUE(c.item->isStroking());
    c.tablet(QEvent::TabletRelease, {70, 70}, 0.5);
    EXPECT_EQ(c.item->drawing().strokes().size(), 1u);
    EXPECT_EQ(c.changes, (std::vector<bool>{false, true}));
}

TEST(InkCanvasItem, inAPaneArenaItsDrawingWinsOverAScrollThatWaitsForIt) {
    PDFGestureArena arena;  // the pane's, which outlives its canvases
    Canvas c;
    auto& scroll = arena.add<PDFPanRecognizer>();
    c.item->useGestureArena(&arena, c.window->contentItem());
    scroll.requireToFail(c.item->drawingGestureRecognizer());
    std::vector<GestureState> scrollStates;
    scroll.onStateChange([&](PDFGestureRecognizer& r) { scrollStates.push_back(r.state()); });

    c.mouseStroke({10, 10}, {200, 10});
    EXPECT_EQ(c.item->drawing().strokes().size(), 1u);
    EXPECT_EQ(scrollStates, std::vector<GestureState>{GestureState::failed});
}

TEST(InkCanvasItem, aStrokeInProgressRebuildsOnlyItsOwnGeometry) {
    Canvas c;
    std::vector<Stroke> strokes;
    for (int i = 0; i < 50; ++i) {
        StrokePoint a, b;
        a.location = {10, 5.0 + i};
        b.location = {390, 5.0 + i};
        a.size = b.size = {1, 1};
        strokes.emplace_back(Ink{InkType::pen, {0, 0, 1, 1}}, StrokePath({a, b}));
    }
    c.item->setDrawing(Drawing(strokes));
    c.window->grabWindow();
    const auto before = c.item->tessellatedStrokes();
    EXPECT_EQ(before, 50u);
    c.tablet(QEvent::TabletPress, {50, 200}, 0.5);
    for (int i = 1; i <= 5; ++i) {
        c.tablet(QEvent::TabletMove, {50.0 + 10 * i, 200}, 0.5);
        c.window->grabWindow();
    }
    EXPECT_EQ(c.item->tessellatedStrokes() - before, 5u) << "one live stroke per frame, nothing else";
    c.tablet(QEvent::TabletRelease, {120, 200}, 0.5);
    const QImage image = c.window->grabWindow();
    EXPECT_EQ(c.item->tessellatedStrokes() - before, 6u) << "the committed stroke is new; the others keep their nodes";
    saveScreenshot(*c.window, QStringLiteral("ink-canvas-strokes"));
    const QColor band = image.pixelColor(200, 30);
    EXPECT_TRUE(band.blue() > 200 && band.red() < 150) << "the drawing's blue lines: " << band.name().toStdString();
    const QColor live = image.pixelColor(90, 200);
    EXPECT_LT(live.lightness(), 100) << "the new black stroke";
}
