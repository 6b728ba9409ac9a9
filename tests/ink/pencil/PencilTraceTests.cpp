// The pencil trace's lines, counters and report, its store's batched writes and rotation, the stall observer, and
// its observer of a canvas.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTabletEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <fstream>

#include "Platform/ink/Stroke.h"
#include "Quillar/ink/pencil/models/PencilStallObserver.h"
#include "Quillar/ink/pencil/models/PencilTrace.h"
#include "Quillar/ink/pencil/views/PencilTraceRecognizer.h"
#include "Quillar/ink/views/InkCanvasItem.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

using platform::ink::Color;
using platform::ink::Ink;
using platform::ink::InkType;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

// A trace on a manual queue and clocks, writing into a temporary folder.
struct TraceFixture {
    TemporaryFolder folder;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualSerialQueue> queue = std::make_shared<ManualSerialQueue>("pencil-trace-test", clock);
    std::shared_ptr<PencilTraceStore> store = PencilTraceStore::make(queue, *clock);
    std::shared_ptr<ManualUptime> uptime = std::make_shared<ManualUptime>(100);
    PencilTrace trace{store.get(), uptime, false};

    TraceFixture() { store->setDirectoryOverride(folder.path()); }

    // The messages logged so far, without their timestamps.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& line : store->recentLines()) out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    std::string last() const {
        const auto all = messages();
        return all.empty() ? "" : all.back();
    }
    std::string file() const {
        std::ifstream in(folder / "pencil.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// A stroke of `count` points whose force and altitude run evenly between the given ends.
Stroke makeStroke(InkType type, int count, float width, double duration, float force0, float force1, float alt0,
                  float alt1) {
    std::vector<StrokePoint> points;
    for (int i = 0; i < count; ++i) {
        const float f = count > 1 ? float(i) / float(count - 1) : 0;
        StrokePoint p;
        p.location = {double(i), double(i)};
        p.timeOffset = duration * f;
        p.size = {width, width};
        p.force = force0 + (force1 - force0) * f;
        p.altitude = alt0 + (alt1 - alt0) * f;
        points.push_back(p);
    }
    return Stroke(Ink{type, Color{}}, StrokePath(std::move(points)));
}

TEST(PencilTrace, WritesTheStrokeLineWithEveryField) {
    TraceFixture f;
    f.trace.noteTouch(TouchKind::pencil, 100.000);
    f.uptime->set(100.012);
    f.trace.noteTouch(TouchKind::pencil, 100.000);  // delivered 12 ms after it happened
    f.uptime->set(100.003);
    f.trace.noteDrawingState(GestureState::began, PencilTraceSurface::pdf);
    f.trace.recordStroke(makeStroke(InkType::pen, 57, 2.5f, 0.84, 0.10f, 0.92f, 0.65f, 1.02f), PencilTraceSurface::pdf,
                         2, 1.25, 2.0);
    EXPECT_EQ(f.last(), "stroke pdf p3 pencil pen w2.5 n57 0.84s force 0.10\u20130.92 alt 0.65\u20131.02 zoom 1.25 k2.0 "
                        "down 12ms start 3ms");
    EXPECT_EQ(f.trace.stats().pencilStrokes, 1);
    EXPECT_EQ(f.trace.stats().pressureStrokes, 1);
    EXPECT_EQ(f.trace.stats().tiltStrokes, 1);
}

TEST(PencilTrace, StrokesWithoutATouchOrOnReadingCarryFewerFields) {
    TraceFixture f;
    f.trace.recordStroke(makeStroke(InkType::marker, 0, 0, 0, 0, 0, 0, 0), PencilTraceSurface::reading, std::nullopt,
                         std::nullopt, std::nullopt);
    EXPECT_EQ(f.last(), "stroke reading unknown marker w0.0 n0 0.00s force 0.00\u20130.00 alt 0.00\u20130.00");
    EXPECT_EQ(f.trace.stats().otherStrokes, 1);
    EXPECT_TRUE(f.trace.stats().touchDelays.empty());

    f.trace.noteTouch(TouchKind::finger, 100);
    f.trace.recordStroke(makeStroke(InkType::fountainPen, 2, 3, 0.5, 1, 1, 1, 1), PencilTraceSurface::reading,
                         std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(f.last(), "stroke reading finger fountainPen w3.0 n2 0.50s force 1.00\u20131.00 alt 1.00\u20131.00 down 0ms");
    EXPECT_EQ(f.trace.stats().fingerStrokes, 1);
    EXPECT_EQ(f.trace.stats().pencilStrokes, 0);
}

TEST(PencilTrace, OwnersSwitchInkOnAndOffOnce) {
    TraceFixture f;
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    f.trace.setInkEnabled(true, first);
    f.trace.setInkEnabled(true, second);
    f.trace.setInkEnabled(true, first);
    f.trace.setInkEnabled(false, first);
    EXPECT_EQ(f.messages(), (std::vector<std::string>{"ink on", "settings " + f.trace.settingsSummary()}));
    f.trace.setInkEnabled(false, second);
    EXPECT_EQ(f.last(), "ink off");

    // An owner freed without switching off is pruned: a stall then finds nobody with ink on.
    f.trace.setInkEnabled(true, first);
    first.reset();
    f.trace.recordStall(0.2, 200);
    EXPECT_EQ(f.trace.stats().stalls, 0);
    f.trace.setInkEnabled(true, second);
    EXPECT_EQ(f.last(), "ink on");
}

TEST(PencilTrace, CountsStallsFromFiftyMilliseconds) {
    TraceFixture f;
    auto owner = std::make_shared<int>(0);
    f.trace.setInkEnabled(true, owner);
    const auto before = f.messages().size();
    f.trace.recordStall(0.049, 200);
    EXPECT_EQ(f.messages().size(), before);
    f.trace.recordStall(0.050, 200);
    EXPECT_EQ(f.last(), "stall 50ms");
    f.uptime->set(150);
    f.trace.noteDrawingState(GestureState::ended, PencilTraceSurface::pdf);
    f.trace.recordStall(0.120, 151.62);
    EXPECT_EQ(f.last(), "stall 120ms (1.50s after a stroke)");
    EXPECT_EQ(f.trace.stats().stalls, 2);
    EXPECT_DOUBLE_EQ(f.trace.stats().worstStall, 0.120);
}

TEST(PencilTrace, LogsToolsSettingsScaleErasesAndCancelsAsTheyChange) {
    TraceFixture f;
    const platform::ink::InkingTool pen(InkType::pen, Color{1, 0, 0, 1}, 3);
    f.trace.logTool(pen);
    f.trace.logTool(pen);
    f.trace.logTool(platform::ink::EraserTool{});
    f.trace.logTool(platform::ink::LassoTool{});
    f.trace.logSettings();
    f.trace.logSettings();
    f.trace.logScale(0, 2, 1);
    f.trace.logScale(3, 2, 1.5);
    f.trace.recordErase(PencilTraceSurface::pdf, 1, 3);
    f.trace.recordErase(PencilTraceSurface::reading, std::nullopt, 0);
    f.trace.recordErase(PencilTraceSurface::reading, std::nullopt, 1);
    f.trace.noteDrawingState(GestureState::cancelled, PencilTraceSurface::reading);
    f.trace.noteTouch(TouchKind::pointer, 100);
    f.trace.noteDrawingState(GestureState::began, PencilTraceSurface::pdf);
    f.uptime->advance(0.25);
    f.trace.noteDrawingState(GestureState::cancelled, PencilTraceSurface::pdf);
    EXPECT_EQ(f.messages(), (std::vector<std::string>{
                                "tool pen w3.0 #ff0000ff", "tool eraser", "tool LassoTool",
                                "settings pencilOnly=no policy=anyInput doubleTap=switchEraser "
                                "squeeze=showContextualPalette hoverPreview=yes",
                                "scale k2.0 zoom 1.50 pages 3", "erase pdf p2 -3", "erase reading -1",
                                "cancel reading ? after 0.00s", "cancel pdf pointer after 0.25s"}));
    EXPECT_EQ(f.trace.stats().erasedStrokes, 4);
    EXPECT_EQ(f.trace.stats().cancelledStrokes, 2);
}

TEST(PencilTrace, NamesActionsAndMilliseconds) {
    EXPECT_EQ(PencilTrace::actionName(0), "ignore");
    EXPECT_EQ(PencilTrace::actionName(5), "showContextualPalette");
    EXPECT_EQ(PencilTrace::actionName(6), "runSystemShortcut");
    EXPECT_EQ(PencilTrace::actionName(9), "action9");
    EXPECT_EQ(PencilTrace::milliseconds(0.0125), "13ms");  // halves away from zero
    EXPECT_EQ(PencilTrace::milliseconds(0.05), "50ms");
}

TEST(PencilTrace, ReportsItsSection) {
    TraceFixture f;
    const auto empty = f.trace.reportLines();
    EXPECT_EQ(empty, (std::vector<std::string>{
                         "\u2014 Apple Pencil \u2014", "settings: " + f.trace.settingsSummary(),
                         "strokes since launch: 0 (pencil 0 \u00B7 finger 0 \u00B7 other 0)", "tools: none",
                         "strokes lost (cancelled): 0", "strokes erased: 0",
                         "main-thread stalls with ink on (\u2265 50ms): 0", "pencil.log.previous: none",
                         "pencil.log: none"}));

    // A stroke before any touch counts as other; then four pencil strokes with delays 40, 10, 30, 20 ms, whose
    // median is the third smallest.
    f.trace.recordStroke(makeStroke(InkType::marker, 3, 2, 0.1, 1, 1, 1, 1), PencilTraceSurface::pdf, 0,
                         std::nullopt, std::nullopt);
    for (double delay : {0.040, 0.010, 0.030, 0.020}) {
        f.uptime->set(100 + delay);
        f.trace.noteTouch(TouchKind::pencil, 100);
        f.trace.recordStroke(makeStroke(InkType::pen, 3, 2, 0.1, 0.5, 0.52, 1, 1), PencilTraceSurface::pdf, 0,
                             std::nullopt, std::nullopt);
    }
    auto owner = std::make_shared<int>(0);
    f.trace.setInkEnabled(true, owner);
    f.trace.recordStall(0.0804, 300);
    f.queue->advance(PencilTraceStore::flushDelay);
    const auto size = std::filesystem::file_size(f.folder / "pencil.log");

    const auto lines = f.trace.reportLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{"strokes since launch: 5 (pencil 4 \u00B7 finger 0 \u00B7 other 1)",
                                        "pencil strokes with pressure changing: 0 of 4",
                                        "pencil strokes with tilt changing: 0 of 4",
                                        "tools: marker 1 \u00B7 pen 4", "strokes lost (cancelled): 0",
                                        "strokes erased: 0", "touch-down delay: median 30ms \u00B7 worst 40ms",
                                        "main-thread stalls with ink on (\u2265 50ms): 1 \u00B7 worst 80ms",
                                        "pencil.log.previous: none",
                                        "pencil.log: " + std::to_string(size) + " bytes (in logs/)"}));
}

TEST(PencilTrace, KeepsTheLastTwoHundredDelays) {
    TraceFixture f;
    for (int i = 0; i < 201; ++i) {
        f.uptime->set(100 + (i + 1) * 0.001);
        f.trace.noteTouch(TouchKind::pencil, 100);
        f.trace.recordStroke(makeStroke(InkType::pen, 1, 1, 0, 1, 1, 1, 1), PencilTraceSurface::pdf, std::nullopt,
                             std::nullopt, std::nullopt);
    }
    const auto& delays = f.trace.stats().touchDelays;
    ASSERT_EQ(delays.size(), 200u);
    EXPECT_NEAR(delays.front(), 0.002, 1e-9);
    EXPECT_NEAR(delays.back(), 0.201, 1e-9);
}

TEST(PencilTraceStore, WritesLinesOfTwoSecondsInOneBatch) {
    TraceFixture f;
    f.store->append("one");
    f.clock->advance(std::chrono::milliseconds(500));
    f.store->append("two");
    f.store->append("three");
    EXPECT_EQ(f.queue->pendingTimers(), 1u);
    f.queue->advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(f.file(), "");
    f.queue->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(f.file(), "2023-11-14T22:13:20.000Z one\n2023-11-14T22:13:20.500Z two\n2023-11-14T22:13:20.500Z three\n");
    // The next line schedules the next batch, appended to the file.
    f.store->append("four");
    EXPECT_EQ(f.queue->pendingTimers(), 1u);
    f.queue->advance(PencilTraceStore::flushDelay);
    EXPECT_EQ(f.file().substr(f.file().size() - 5), "four\n");
}

TEST(PencilTraceStore, RotatesPastTwoHundredFiftySixKibibytes) {
    for (const std::uintmax_t target : {std::uintmax_t(262144), std::uintmax_t(262145)}) {
        TraceFixture f;
        const std::string line = PencilTraceStore::timestamp(f.clock->now()) + " x\n";
        {
            std::ofstream out(f.folder / "pencil.log", std::ios::binary);
            out << std::string(target - line.size(), 'a');
        }
        { std::ofstream(f.folder / "pencil.log.previous") << "older"; }
        f.store->append("x");
        f.queue->advance(PencilTraceStore::flushDelay);
        const bool rotated = target > PencilTraceStore::rotationLimit;
        EXPECT_EQ(std::filesystem::exists(f.folder / "pencil.log"), !rotated) << target;
        EXPECT_EQ(std::filesystem::file_size(f.folder / "pencil.log.previous"), rotated ? target : 5u) << target;
    }
}

TEST(PencilTraceStore, KeepsTheLastFiveHundredLines) {
    TraceFixture f;
    for (int i = 0; i < 501; ++i) f.store->append(std::to_string(i));
    const auto lines = f.messages();
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "1");
    EXPECT_EQ(lines.back(), "500");
}

TEST(PencilStallObserver, MeasuresFromWakingToWaiting) {
    auto uptime = std::make_shared<ManualUptime>(10);
    std::vector<std::pair<double, double>> seen;
    PencilStallObserver observer(uptime, [&](double duration, double now) { seen.emplace_back(duration, now); });
    observer.aboutToBlock();  // not awake yet: nothing
    observer.awake();
    uptime->advance(0.07);
    observer.aboutToBlock();
    observer.aboutToBlock();  // once per wake
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].first, 0.07, 1e-9);
    EXPECT_NEAR(seen[0].second, 10.07, 1e-9);
    EXPECT_TRUE(observer.attach());
}

TEST(PencilTraceRecognizer, TellsTouchKindsFromDevices) {
    using Type = QInputDevice::DeviceType;
    using Pointer = QPointingDevice::PointerType;
    struct Case {
        Type type;
        Pointer pointer;
        std::optional<TouchKind> kind;
    };
    const std::vector<Case> cases = {
        {Type::Stylus, Pointer::Pen, TouchKind::pencil},     {Type::Stylus, Pointer::Eraser, TouchKind::pencil},
        {Type::TouchScreen, Pointer::Finger, TouchKind::finger}, {Type::Mouse, Pointer::Generic, TouchKind::pointer},
        {Type::TouchPad, Pointer::Finger, TouchKind::pointer},  {Type::Unknown, Pointer::Pen, TouchKind::pencil},
        {Type::Keyboard, Pointer::Unknown, std::nullopt},
    };
    for (const auto& c : cases) {
        QPointingDevice device("test", 1, c.type, c.pointer, QInputDevice::Capability::Position, 1, 1);
        EXPECT_EQ(PencilTraceRecognizer::touchKind(&device), c.kind) << int(c.type) << " " << int(c.pointer);
    }
    EXPECT_EQ(PencilTraceRecognizer::touchKind(nullptr), std::nullopt);
}

TEST(PencilTraceRecognizer, NotesPressesOnItsCanvasOnceInstalled) {
    TraceFixture f;
    QQuickItem root;
    auto window = hostInWindow(root, 300, 300);
    auto* canvas = new InkCanvasItem(&root);
    canvas->setSize({100, 100});
    auto* recognizer = PencilTraceRecognizer::install(canvas, PencilTraceSurface::reading, f.trace);
    EXPECT_EQ(PencilTraceRecognizer::install(canvas, PencilTraceSurface::reading, f.trace), recognizer);

    const auto press = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &release);
    };
    press({200, 200});  // beside the canvas
    f.trace.noteDrawingState(GestureState::cancelled, PencilTraceSurface::reading);
    EXPECT_EQ(f.last(), "cancel reading ? after 0.00s");
    press({50, 50});
    f.trace.noteDrawingState(GestureState::cancelled, PencilTraceSurface::reading);
    EXPECT_EQ(f.last(), "cancel reading pointer after 0.00s");

    // A pen press, which the canvas takes from its window before any item sees it, is noted all the same.
    QPointingDevice pen("pen", 77, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    const QPointF at(40, 40);
    QTabletEvent down(QEvent::TabletPress, &pen, at, at, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                      Qt::LeftButton);
    QCoreApplication::sendEvent(window.get(), &down);
    QTabletEvent up(QEvent::TabletRelease, &pen, at, at, 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton,
                    Qt::NoButton);
    QCoreApplication::sendEvent(window.get(), &up);
    f.trace.noteDrawingState(GestureState::cancelled, PencilTraceSurface::reading);
    EXPECT_EQ(f.last(), "cancel reading pencil after 0.00s");

    // A trace that goes leaves its observer inert, and the next trace attaches its own.
    auto* other = new InkCanvasItem(&root);
    other->setPosition({150, 150});
    other->setSize({100, 100});
    PencilTraceRecognizer* left = nullptr;
    {
        PencilTrace gone(f.store.get(), f.uptime, false);
        left = PencilTraceRecognizer::install(other, PencilTraceSurface::pdf, gone);
    }
    press({200, 200});
    const QPointer<PencilTraceRecognizer> leftWatch(left);
    EXPECT_NE(PencilTraceRecognizer::install(other, PencilTraceSurface::pdf, f.trace), nullptr);
    EXPECT_TRUE(leftWatch.isNull());
    EXPECT_EQ(other->findChildren<PencilTraceRecognizer*>().size(), 1);
}

}  // namespace
}  // namespace quillar::test
