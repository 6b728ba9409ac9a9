// The reading surface's ink: overlay rows through the render cache, the ink version that empties it, and the
// writing canvas made while ink is on, framed at the visible rectangle, drawing over a scrolling column.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/views/ReadingInkCanvasView.h"
#include "Quillar/reading/surface/views/ReadingSurfaceCoordinator.h"
#include "Quillar/reading/text/models/ReadingTextViewRegistry.h"
#include "tests/support/QmlTesting.h"
#include "tests/support/Screenshot.h"

namespace quillar {
namespace {

using namespace quillar::test;

ReadingBlock block(std::string id) {
    ReadingBlock b;
    b.id = std::move(id);
    return b;
}

struct Surface {
    QQuickItem* column = new QQuickItem;
    std::unique_ptr<QQuickWindow> window = hostInWindow(*column, 300, 200);
    ReadingSurfaceCoordinator surface{column};
    std::vector<std::string> decoded;

    Surface() {
        surface.setColumn({{block("rb-a"), block("rb-b"), block("rb-c"), block("rb-extra")},
                           {Rect(0, 0, 300, 100), Rect(0, 100, 300, 50), std::nullopt},
                           10,
                           1.25});
        surface.setInkStrokes([this](const ReadingBlock& b, Size size, double scale) {
            decoded.push_back(b.id);
            EXPECT_EQ(scale, 1.25);
            if (b.id == "rb-b") return std::vector<ReadingInkRenderStroke>{};
            return std::vector<ReadingInkRenderStroke>{{{{0, 0}, {size.width, size.height}}, {}, 2}};
        });
    }
    ~Surface() { delete column; }
};

TEST(ReadingSurfaceInk, RowsComeFromTheCacheUntilTheSizeTheScaleOrTheInkChanges) {
    Surface s;
    // Shifted up by the inset, (0, 10)–(300, 150) covers both laid-out items; b has no ink, c no frame, the extra
    // block no item.
    auto rows = s.surface.rows(QRectF(0, 10, 300, 140));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].frame, QRectF(0, 0, 300, 100));
    EXPECT_EQ(s.decoded, (std::vector<std::string>{"rb-a", "rb-b"}));
    s.surface.rows(QRectF(0, 10, 300, 140));
    EXPECT_EQ(s.decoded.size(), 2u);
    // Only items the rectangle meets are decoded.
    s.surface.rows(QRectF(0, 500, 300, 100));
    EXPECT_EQ(s.decoded.size(), 2u);

    // Another width decodes that row again and replaces its entry; so does another scale.
    s.surface.setColumn({{block("rb-a"), block("rb-b")}, {Rect(0, 0, 250, 100), Rect(0, 100, 300, 50)}, 10, 1.25});
    s.surface.rows(QRectF(0, 10, 300, 140));
    EXPECT_EQ(s.decoded, (std::vector<std::string>{"rb-a", "rb-b", "rb-a"}));
    EXPECT_EQ(s.surface.cache().entries.at("rb-a").rowSize, (Size{250, 100}));

    // A new ink version empties the cache; the same version again keeps it.
    s.surface.update(7);
    EXPECT_TRUE(s.surface.cache().entries.empty());
    s.surface.rows(QRectF(0, 10, 300, 140));
    s.surface.update(7);
    s.surface.rows(QRectF(0, 10, 300, 140));
    EXPECT_EQ(s.decoded.size(), 5u);
}

TEST(ReadingSurfaceInk, TheRenderCacheHitsOnlyAtTheSameSizeAndScale) {
    ReadingInkRenderCache cache;
    int decodes = 0;
    const auto decode = [&] { return std::vector<ReadingInkRenderStroke>(std::size_t(++decodes)); };
    struct Step {
        Size size;
        double scale;
        int decodes;
    } steps[] = {{{100, 20}, 1}, {{100, 20}, 1}, {{100, 20}, 1.1}, {{100, 21}, 1.1}, {{100, 21}, 1.1}};
    const int expected[] = {1, 1, 2, 3, 3};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(cache.strokes("rb", steps[i].size, steps[i].scale, decode).size(), std::size_t(expected[i]));
        EXPECT_EQ(decodes, expected[i]) << i;
    }
    EXPECT_EQ(cache.entries.size(), 1u);
}

struct RecordingInkSwitch final : PencilTraceHook {
    std::vector<bool> switches;
    int recognizers = 0;
    void setInkEnabled(bool enabled, std::weak_ptr<const void>) override { switches.push_back(enabled); }
    void installRecognizer(QQuickItem*, PencilTraceSurface surface) override {
        EXPECT_EQ(surface, PencilTraceSurface::reading);
        ++recognizers;
    }
};

TEST(ReadingSurfaceInk, InkOnMakesTheCanvasAndInkOffRemovesIt) {
    auto trace = std::make_shared<RecordingInkSwitch>();
    PencilTraceHook::install(trace);
    Surface s;
    s.surface.layout(QRectF(0, 40, 300, 160));
    EXPECT_EQ(s.surface.overlay()->frame(), QRectF(0, 40, 300, 160));
    auto registry = std::make_shared<ReadingTextViewRegistry>();
    ReadingModeInkOverlay ink{QuillarPenColor::red, QuillarPenWidth::thick, false, {}, registry};

    s.surface.applyInk(ink, platform::ink::DrawingPolicy::pencilOnly);
    QPointer<ReadingInkCanvasView> first = s.surface.canvas();
    ASSERT_TRUE(first);
    const auto firstCoordinator = s.surface.inkCoordinator();
    EXPECT_EQ(first->z(), 1001);
    EXPECT_EQ(QRectF(first->position(), first->size()), QRectF(0, 40, 300, 160));
    EXPECT_EQ(first->contentSize(), QSizeF(300, 160));
    EXPECT_EQ(first->drawingPolicy(), platform::ink::DrawingPolicy::pencilOnly);
    EXPECT_EQ(std::get<platform::ink::InkingTool>(first->tool()).width(), 6);
    EXPECT_EQ(registry->canvasView, first.data());
    EXPECT_EQ(s.surface.inkCoordinator()->hoverStyle()->diameter, 6);

    // An update keeps the canvas and takes the new pen; layout passes move it with the visible rectangle.
    ink.eraserEnabled = true;
    s.surface.applyInk(ink, platform::ink::DrawingPolicy::anyInput);
    EXPECT_EQ(s.surface.canvas(), first.data());
    EXPECT_EQ(std::get<platform::ink::InkingTool>(first->tool()).width(), 14);
    s.surface.layout(QRectF(0, 90, 300, 160));
    EXPECT_EQ(first->position(), QPointF(0, 90));

    s.surface.applyInk(std::nullopt, platform::ink::DrawingPolicy::anyInput);
    EXPECT_FALSE(first);
    EXPECT_EQ(registry->canvasView, nullptr);
    s.surface.applyInk(ink, platform::ink::DrawingPolicy::anyInput);
    EXPECT_TRUE(s.surface.canvas());
    EXPECT_NE(s.surface.inkCoordinator(), firstCoordinator);
    EXPECT_EQ(trace->switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(trace->recognizers, 2);
    PencilTraceHook::install(nullptr);
}

TEST(ReadingSurfaceInk, DrawingOnTheCanvasWinsOverScrollingAndHandsTheStrokeOver) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nFlickable { contentWidth: 300; contentHeight: 2000 }", QUrl());
    std::unique_ptr<QQuickItem> flickable(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(flickable) << component.errorString().toStdString();
    auto window = hostInWindow(*flickable, 300, 200);
    showAndSettle(*window);

    std::vector<platform::ink::Stroke> handed;
    std::vector<bool> pens;
    {
        ReadingSurfaceCoordinator surface(flickable.get());
        surface.onPenChange = [&](bool down) { pens.push_back(down); };
        surface.layout(QRectF(0, 0, 300, 200));
        surface.applyInk(ReadingModeInkOverlay{QuillarPenColor::blue, QuillarPenWidth::medium, false,
                                               [&](const platform::ink::Stroke& s) { handed.push_back(s); }},
                         platform::ink::DrawingPolicy::anyInput);
        auto send = [&](QEvent::Type type, QPointF at) {
            QMouseEvent event(type, at, window->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window.get(), &event);
        };
        auto drag = [&] {
            send(QEvent::MouseButtonPress, {150, 180});
            for (int i = 1; i <= 8; ++i) send(QEvent::MouseMove, {150, 180.0 - 18 * i});
            send(QEvent::MouseButtonRelease, {150, 36});
            QCoreApplication::processEvents();
        };
        drag();
        EXPECT_EQ(flickable->property("contentY").toDouble(), 0);
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_GE(handed[0].path().size(), 2u);
        EXPECT_EQ(surface.canvas()->strokeCount(), 0);
        EXPECT_FALSE(surface.canvas()->canUndo());
        EXPECT_EQ(pens, (std::vector<bool>{true, false}));

        // With ink off the same drag scrolls the column.
        surface.applyInk(std::nullopt, platform::ink::DrawingPolicy::anyInput);
        drag();
        EXPECT_GT(flickable->property("contentY").toDouble(), 0);
    }
}

}  // namespace
}  // namespace quillar
