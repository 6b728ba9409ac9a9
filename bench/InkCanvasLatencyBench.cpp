// Drawing latency of the ink canvas: 200-point pen strokes from a tablet on a Letter page that already holds 0 and
// then 2,000 strokes, in an offscreen 700 × 900 window. For every pen event the latency runs from handing the event
// to the window until the scene graph has taken the new geometry of the stroke in progress (a frame is asked for
// after each event). Each case prints
//   strokes_on_page=<n> events=<n> p50_ms=<x> p95_ms=<x> max_ms=<x> commit_ms=<x> goal_ms=8 met|missed
// where commit_ms is the median time to commit one finished stroke into the page ink document, and the goal is met
// when p95 stays within 8 ms.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTabletEvent>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/storage/StrokeKeys.h"
#include "Quillar/ink/views/InkCanvasItem.h"

using namespace quillar;
using namespace quillar::platform::ink;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int pointsPerStroke = 200;
constexpr int strokesPerCase = 25;
constexpr double goalMs = 8;

const QPointingDevice* stylus() {
    static const QPointingDevice device(
        "bench stylus", 4243, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | QInputDevice::Capability::XTilt |
            QInputDevice::Capability::YTilt,
        1, 2);
    return &device;
}

// Handwriting-like strokes of 40 points spread over the page.
Drawing pageOfStrokes(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(40, 560), y(40, 740), wobble(-3, 3);
    std::vector<Stroke> strokes;
    strokes.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double x0 = x(random), y0 = y(random);
        std::vector<StrokePoint> points;
        for (int k = 0; k < 40; ++k) {
            StrokePoint p;
            p.location = {x0 + k * 1.2, y0 + 6 * std::sin(k / 3.0) + wobble(random)};
            p.timeOffset = k * 0.008;
            p.size = {2.5f, 2.5f};
            p.force = 0.6f;
            points.push_back(p);
        }
        strokes.emplace_back(Ink{InkType::pen, {0.1f, 0.1f, 0.1f, 1}}, StrokePath(points));
    }
    return Drawing(std::move(strokes));
}

void send(QQuickWindow& window, QEvent::Type type, QPointF at, double pressure) {
    const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent event(type, stylus(), at, window.mapToGlobal(at), pressure, 10, 5, 0, 0, 0, Qt::NoModifier, button,
                       buttons);
    QCoreApplication::sendEvent(&window, &event);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(std::ceil(p * values.size())) - 1);
    return values[index];
}

double ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void runCase(int strokesOnPage) {
    auto* canvas = new InkCanvasItem;
    QQuickWindow window;
    window.resize(700, 900);
    canvas->setParentItem(window.contentItem());
    canvas->setSize({612, 792});
    canvas->setDrawing(pageOfStrokes(strokesOnPage));
    PageInkDocument document("bench", std::nullopt, "bench", InkStore::Variant::pdf,
                             PageInkDocument::Services{.store = std::make_shared<InkStore>(InkStore::Variant::pdf),
                                                       .executor = [](std::function<void()>) {}});
    document.changePage(0, canvas->drawing());
    window.show();
    window.grabWindow();  // the page's strokes are made once, before the pen comes down

    std::vector<double> latencies;
    std::vector<double> commits;
    int events = 0;
    for (int s = 0; s < strokesPerCase; ++s) {
        const double y0 = 60 + s * 28;
        for (int i = 0; i < pointsPerStroke; ++i) {
            const QPointF at(40 + i * 2.6, y0 + 8 * std::sin(i / 6.0));
            const QEvent::Type type = i == 0                     ? QEvent::TabletPress
                                      : i == pointsPerStroke - 1 ? QEvent::TabletRelease
                                                                 : QEvent::TabletMove;
            const auto start = Steady::now();
            send(window, type, at, 0.3 + 0.6 * (i % 20) / 20.0);
            window.grabWindow();
            ++events;
            // An event that moved the pen less than the canvas keeps adds no geometry, and no sync to time.
            if (type != QEvent::TabletRelease && canvas->lastLiveSync() >= start)
                latencies.push_back(ms(canvas->lastLiveSync() - start));
        }
        // One stroke's commit, as the PDF view makes it at the end of a stroke: the canvas's drawing with its strokes'
        // transforms applied, into the ink document's caches under its lock (the recording follows on the main
        // queue; its save goes nowhere here).
        const auto start = Steady::now();
        document.changePage(0, bakeStrokeTransforms(canvas->drawing()));
        commits.push_back(ms(Steady::now() - start));
        if (document.drawing(0).strokes().size() != canvas->drawing().strokes().size()) std::abort();
        QCoreApplication::processEvents();
    }
    const double p95 = percentile(latencies, 0.95);
    std::printf("strokes_on_page=%d events=%d p50_ms=%.3f p95_ms=%.3f max_ms=%.3f commit_ms=%.3f goal_ms=%g %s\n",
                strokesOnPage, events, percentile(latencies, 0.5), p95, percentile(latencies, 1.0),
                percentile(commits, 0.5), goalMs, p95 <= goalMs ? "met" : "missed");
    std::fflush(stdout);
    delete canvas;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    runCase(0);
    runCase(2000);
    return 0;
}
