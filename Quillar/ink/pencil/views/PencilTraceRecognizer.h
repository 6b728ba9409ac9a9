#pragma once
// The pencil trace's passive observer of one ink canvas: it notes the kind, timestamp and delivery delay of each
// touch that comes down on the canvas and follows the canvas's drawing gesture, and never takes or holds back an
// event. A child of its canvas, so a canvas has at most one and it goes with the canvas.
//
// Presses are seen where the window receives them: a canvas takes a pen's events from its window before any item
// does, so a filter on the item would miss every pen.
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "Quillar/foundation/interface/ReorderGrabRecognizer.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"

class QPointingDevice;
class QQuickItem;

namespace quillar {

class PencilTrace;

class PencilTraceRecognizer : public QObject {
    Q_OBJECT

public:
    // Attaches one to the canvas unless it has one; returns the canvas's recogniser (none without a canvas).
    static PencilTraceRecognizer* install(QQuickItem* canvas, PencilTraceSurface surface, PencilTrace& trace);

    PencilTraceSurface surface() const { return surface_; }

    // Pen and eraser are the pencil, a touch screen the finger, mouse and touchpad a pointer; anything else (or no
    // device) is a kind the trace does not know.
    static std::optional<TouchKind> touchKind(const QPointingDevice* device);

    // A press event delivered to a window: noted when it lands on the canvas in that window.
    void windowPress(QObject* window, QEvent* event);

private:
    PencilTraceRecognizer(QQuickItem* canvas, PencilTraceSurface surface, PencilTrace& trace);

    QPointer<QQuickItem> canvas_;
    PencilTraceSurface surface_;
    PencilTrace& trace_;
    std::weak_ptr<const bool> traceAlive_;
};

}  // namespace quillar
