#include "Quillar/ink/pencil/views/PencilTraceRecognizer.h"

#include <QGuiApplication>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/ink/pencil/models/PencilTrace.h"
#include "Quillar/ink/views/InkCanvasItem.h"

namespace quillar {

namespace {

// One filter on the application sees every press before the windows' own filters (a canvas takes pen presses in
// its window's filter) and hands those aimed at a window to the recognisers of the canvases in it.
class PressRelay : public QObject {
public:
    static PressRelay* shared() {
        static QPointer<PressRelay> relay;
        if (!relay && qGuiApp) {
            relay = new PressRelay;
            relay->setParent(qGuiApp);
            qGuiApp->installEventFilter(relay);
        }
        return relay.data();
    }
    void add(PencilTraceRecognizer* recognizer) { recognizers_.push_back(recognizer); }
    void remove(PencilTraceRecognizer* recognizer) { std::erase(recognizers_, recognizer); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::TabletPress || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin) &&
            watched->isWindowType()) {
            const std::vector<QPointer<PencilTraceRecognizer>> recognizers(recognizers_.begin(), recognizers_.end());
            for (const auto& recognizer : recognizers)
                if (recognizer) recognizer->windowPress(watched, event);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<PencilTraceRecognizer*> recognizers_;
};

}  // namespace

PencilTraceRecognizer* PencilTraceRecognizer::install(QQuickItem* canvas, PencilTraceSurface surface,
                                                      PencilTrace& trace) {
    if (!canvas) return nullptr;
    if (auto* existing = canvas->findChild<PencilTraceRecognizer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!existing->traceAlive_.expired()) return existing;
        delete existing;  // left by a trace that is gone
    }
    return new PencilTraceRecognizer(canvas, surface, trace);
}

PencilTraceRecognizer::PencilTraceRecognizer(QQuickItem* canvas, PencilTraceSurface surface, PencilTrace& trace)
    : QObject(canvas), canvas_(canvas), surface_(surface), trace_(trace), traceAlive_(trace.lifetime()) {
    setObjectName(QStringLiteral("pencilTraceRecognizer"));
    if (PressRelay* relay = PressRelay::shared()) {
        relay->add(this);
        connect(this, &QObject::destroyed, relay, [relay, this] { relay->remove(this); });
    }
    if (auto* ink = qobject_cast<InkCanvasItem*>(canvas))
        connect(ink, &InkCanvasItem::drawingGestureChanged, this,
                [this](GestureState state) {
                    if (!traceAlive_.expired()) trace_.noteDrawingState(state, surface_);
                });
}

std::optional<TouchKind> PencilTraceRecognizer::touchKind(const QPointingDevice* device) {
    if (!device) return std::nullopt;
    switch (device->type()) {
        case QInputDevice::DeviceType::TouchScreen: return TouchKind::finger;
        // A touchpad reports fingers, but they steer a pointer.
        case QInputDevice::DeviceType::Mouse:
        case QInputDevice::DeviceType::TouchPad: return TouchKind::pointer;
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush: return TouchKind::pencil;
        default: break;
    }
    switch (device->pointerType()) {
        case QPointingDevice::PointerType::Pen:
        case QPointingDevice::PointerType::Eraser: return TouchKind::pencil;
        case QPointingDevice::PointerType::Finger: return TouchKind::finger;
        default: return std::nullopt;
    }
}

void PencilTraceRecognizer::windowPress(QObject* window, QEvent* event) {
    auto* pointer = static_cast<QPointerEvent*>(event);
    if (traceAlive_.expired() || !canvas_ || canvas_->window() != window || !canvas_->isVisible() ||
        pointer->pointCount() == 0)
        return;
    const QPointF scenePoint = pointer->points().front().scenePosition();
    if (!canvas_->contains(canvas_->mapFromScene(scenePoint))) return;
    // Event timestamps are milliseconds of the windowing system's monotonic clock, which is the uptime clock here;
    // one from another clock (a negative or implausibly long delay) counts as delivered at once.
    const double now = SystemUptime::shared().seconds();
    double timestamp = double(pointer->timestamp()) / 1000.0;
    if (timestamp > now || now - timestamp > 10) timestamp = now;
    trace_.noteTouch(touchKind(pointer->pointingDevice()), timestamp);
}

}  // namespace quillar
