// The reading-mode writing canvas's coordinator against a fake canvas: strokes handed over in order and the canvas
// emptied, the pen reported down and up (a short lift keeps it down), usage counted on the main queue, and the pen
// and eraser tools.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/reading/ReadingModeInkOverlay.h"
#include "Quillar/telemetry/QuillarMilestones.h"
#include "Quillar/telemetry/QuillarUsageMeter.h"

namespace quillar {
namespace {

using namespace platform::ink;
using Coordinator = ReadingModeInkOverlay::Coordinator;

Stroke stroke(double x) {
    StrokePoint a, b;
    a.location = {x, 0};
    b.location = {x, 10};
    return Stroke({InkType::pen, {}}, StrokePath({a, b}));
}

// Holds strokes and, like a real canvas, tells the coordinator of every change, its own clearing included.
struct FakeCanvas final : Coordinator::Canvas {
    std::vector<Stroke> held;
    std::shared_ptr<Coordinator> coordinator;
    std::vector<Stroke> strokes() const override { return held; }
    void clearDrawing() override {
        held.clear();
        coordinator->drawingDidChange(*this);
    }
    void add(std::vector<Stroke> more) {
        held.insert(held.end(), more.begin(), more.end());
        coordinator->drawingDidChange(*this);
    }
};

struct RecordingTrace final : PencilTraceHook {
    std::vector<double> strokes;
    void recordStroke(const Stroke& s, PencilTraceSurface surface, std::optional<int> page, std::optional<double>,
                      std::optional<double>) override {
        EXPECT_EQ(surface, PencilTraceSurface::reading);
        EXPECT_EQ(page, std::nullopt);
        strokes.push_back(s.path().points().front().location.x);
    }
};

struct World {
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<RecordingTrace> trace = std::make_shared<RecordingTrace>();
    platform::Defaults defaults;
    int milestones = 0;
    std::vector<double> handed;
    std::vector<bool> pens;
    FakeCanvas canvas;

    World() {
        PencilTraceHook::install(trace);
        QuillarUsageMeter::setSharedForTesting(std::make_shared<QuillarUsageMeter>());
        QuillarMilestones::setSharedForTesting(std::make_shared<QuillarMilestones>(QuillarMilestones::Dependencies{
            &defaults, [] { return TimePoint(); }, [] { return true; },
            [this](QuillarMilestones::Step step, const std::string&) {
                EXPECT_EQ(step, QuillarMilestones::Step::firstInk);
                ++milestones;
            }}));
        canvas.coordinator = Coordinator::make(
            [this](const Stroke& s) { handed.push_back(s.path().points().front().location.x); }, *queue);
        canvas.coordinator->onPenChange = [this](bool down) { pens.push_back(down); };
    }
    ~World() {
        PencilTraceHook::install(nullptr);
        QuillarUsageMeter::setSharedForTesting(nullptr);
        QuillarMilestones::setSharedForTesting(nullptr);
    }
    Coordinator& coordinator() { return *canvas.coordinator; }
};

TEST(ReadingModeInkCoordinator, HandsEveryNewStrokeOverInOrderAndEmptiesTheCanvas) {
    World w;
    w.canvas.add({stroke(1), stroke(2)});  // a fast second stroke before the canvas reported the first
    EXPECT_EQ(w.handed, (std::vector<double>{1, 2}));
    EXPECT_EQ(w.trace->strokes, (std::vector<double>{1, 2}));
    EXPECT_TRUE(w.canvas.held.empty());
    EXPECT_EQ(w.coordinator().processedStrokeCount, 0u);
    EXPECT_FALSE(w.coordinator().isClearing);

    // Counting happens on the main queue, after the hand-over; the milestone is recorded once ever.
    EXPECT_EQ(QuillarUsageMeter::shared().readingStrokes(), 0);
    w.queue->runPending();
    EXPECT_EQ(QuillarUsageMeter::shared().readingStrokes(), 2);
    EXPECT_EQ(w.milestones, 1);

    // A change that brings nothing new (the clearing's own, or a shrinking drawing) hands nothing over.
    w.coordinator().drawingDidChange(w.canvas);
    w.canvas.add({stroke(3)});
    EXPECT_EQ(w.handed, (std::vector<double>{1, 2, 3}));
}

TEST(ReadingModeInkCoordinator, ShortLiftsKeepThePenDownAndAFinishedStrokeLiftsItAtOnce) {
    World w;
    w.coordinator().didBeginUsingTool();
    w.coordinator().didEndUsingTool();
    w.queue->advance(std::chrono::milliseconds(400));
    w.coordinator().didBeginUsingTool();  // set down again within half a second
    w.queue->advance(std::chrono::milliseconds(400));
    EXPECT_EQ(w.pens, (std::vector<bool>{true}));
    EXPECT_TRUE(w.coordinator().penIsDown);
    EXPECT_EQ(w.coordinator().toolUses, 2u);

    w.coordinator().didEndUsingTool();
    w.queue->advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(w.coordinator().penIsDown);
    w.queue->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(w.pens, (std::vector<bool>{true, false}));

    // A finished stroke reports the pen up without waiting; the later wait finds it up already.
    w.coordinator().didBeginUsingTool();
    w.coordinator().didEndUsingTool();
    w.canvas.add({stroke(1)});
    EXPECT_EQ(w.pens, (std::vector<bool>{true, false, true, false}));
    w.queue->advance(std::chrono::seconds(1));
    EXPECT_EQ(w.pens.size(), 4u);

    // A coordinator that is gone is not called by its wait.
    w.coordinator().didBeginUsingTool();
    w.coordinator().didEndUsingTool();
    w.canvas.coordinator.reset();
    w.queue->advance(std::chrono::seconds(1));
    EXPECT_EQ(w.pens.size(), 5u);
}

TEST(ReadingModeInkOverlay, PenWidthsDoubleAndTheEraserIsAGrayMarker) {
    struct Case {
        QuillarPenWidth width;
        double points;
    } cases[] = {{QuillarPenWidth::thin, 1.5}, {QuillarPenWidth::medium, 3}, {QuillarPenWidth::thick, 6}};
    for (const auto& c : cases) {
        ReadingModeInkOverlay overlay{QuillarPenColor::blue, c.width};
        const auto tool = overlay.tool();
        EXPECT_EQ(tool.inkType(), InkType::pen);
        EXPECT_DOUBLE_EQ(tool.width(), c.points);
        const RGBAColor blue = uiColor(QuillarPenColor::blue);
        EXPECT_FLOAT_EQ(tool.color().blue, float(blue.blue));
        // The hover ring is never smaller than 4.
        EXPECT_DOUBLE_EQ(overlay.hoverStyle().diameter, std::max(c.points, 4.0));
        EXPECT_FALSE(overlay.hoverStyle().eraser);
    }
    ReadingModeInkOverlay eraser{QuillarPenColor::red, QuillarPenWidth::thin, true};
    const auto tool = eraser.tool();
    EXPECT_EQ(tool.inkType(), InkType::marker);
    EXPECT_DOUBLE_EQ(tool.width(), 14);
    EXPECT_FLOAT_EQ(tool.color().alpha, 0.45f);
    EXPECT_EQ(tool.color().red, tool.color().green);  // gray, whatever the pen colour
    EXPECT_TRUE(eraser.hoverStyle().eraser);
    EXPECT_DOUBLE_EQ(eraser.hoverStyle().diameter, 14);
}

}  // namespace
}  // namespace quillar
