#include "Quillar/ink/views/InkCanvasItem.h"

#include <QGuiApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>
#include <numbers>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"

namespace quillar {

using platform::ink::Drawing;
using platform::ink::DrawingPolicy;

namespace {

// Pointer ids of canvases stay clear of those a pane gives its own pointers, since both may feed one arena.
std::uint64_t nextCanvasPointerID() {
    static std::atomic<std::uint64_t> next{std::uint64_t(1) << 40};
    return next++;
}

PDFPointerDevice deviceOf(const QPointingDevice* device) {
    if (!device) return PDFPointerDevice::mouse;
    switch (device->type()) {
        case QInputDevice::DeviceType::TouchScreen: return PDFPointerDevice::touchScreen;
        case QInputDevice::DeviceType::TouchPad: return PDFPointerDevice::touchpad;
        case QInputDevice::DeviceType::Stylus:
        case QInputDevice::DeviceType::Airbrush: return PDFPointerDevice::stylus;
        default: return PDFPointerDevice::mouse;
    }
}

double seconds(ulong timestampMs) { return double(timestampMs) / 1000.0; }

// Proximity is told to the application, not to an item: one filter on the application passes it to every canvas on
// show (a filter per canvas would see every event of the application once per canvas).
class ProximityRelay : public QObject {
public:
    // None without an application.
    static ProximityRelay* shared() {
        static QPointer<ProximityRelay> relay;
        if (!relay && qGuiApp) {
            relay = new ProximityRelay;
            relay->setParent(qGuiApp);
            qGuiApp->installEventFilter(relay);
        }
        return relay.data();
    }
    void add(InkCanvasItem* canvas) { canvases_.push_back(canvas); }
    void remove(InkCanvasItem* canvas) { std::erase(canvases_, canvas); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == qGuiApp && (type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity)) {
            const bool near = type == QEvent::TabletEnterProximity;
            const std::vector<QPointer<InkCanvasItem>> canvases(canvases_.begin(), canvases_.end());
            for (const auto& canvas : canvases) {
                if (!canvas || !canvas->isVisible()) continue;
                emit canvas->proximityChanged(near);
                if (!near) emit canvas->hoverEnded();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<InkCanvasItem*> canvases_;
};

}  // namespace

InkCanvasItem::InkCanvasItem(QQuickItem* parent) : QQuickItem(parent), ownArena_(std::make_unique<PDFGestureArena>()) {
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);
    controller_.onDrawingChanged([this](bool userEdit) {
        ++drawingRevision_;
        update();
        emit drawingChanged(userEdit);
        emit undoStateChanged();
    });
    controller_.onLiveChanged([this] { liveChanged(); });
    if (ProximityRelay* relay = ProximityRelay::shared()) relay->add(this);
    useGestureArena(nullptr, nullptr);
}

InkCanvasItem::~InkCanvasItem() {
    *alive_ = false;
    if (ProximityRelay* relay = ProximityRelay::shared()) relay->remove(this);
    if (filteredWindow_) filteredWindow_->removeEventFilter(this);
    // A pane's arena keeps the recogniser (while the pane lives); it must not draw for a canvas that is gone.
    if (recognizer_ && arena_ != ownArena_.get() && arenaItem_) {
        recognizer_->setClaims({});
        recognizer_->onStateChange({});
        recognizer_->setEnabled(false);
    }
}

// Drawing -------------------------------------------------------------------------------------------------------------

void InkCanvasItem::setDrawing(Drawing drawing) { controller_.setDrawing(std::move(drawing)); }

void InkCanvasItem::setTool(platform::ink::Tool tool) { controller_.setTool(std::move(tool)); }

void InkCanvasItem::undo() { controller_.undo(); }
void InkCanvasItem::redo() { controller_.redo(); }
void InkCanvasItem::clearUndo() {
    controller_.clearUndo();
    emit undoStateChanged();
}

void InkCanvasItem::useGestureArena(PDFGestureArena* arena, QQuickItem* arenaItem) {
    PDFGestureArena* target = arena ? arena : ownArena_.get();
    if (target == arena_ && recognizer_) return;
    cancelInput();
    if (recognizer_ && arena_ != ownArena_.get() && arenaItem_) {
        recognizer_->setClaims({});
        recognizer_->onStateChange({});
        recognizer_->setEnabled(false);
    }
    arena_ = target;
    arenaItem_ = arena ? arenaItem : nullptr;
    recognizer_ = &arena_->add<InkDrawingRecognizer>();
    const std::weak_ptr<bool> alive = alive_;
    recognizer_->setClaims([this, alive](const PDFPointerEvent& e) {
        const auto live = alive.lock();
        return live && *live && e.id == activePointer_;
    });
    recognizer_->onStateChange([this, alive](PDFGestureRecognizer& r) {
        if (const auto live = alive.lock(); live && *live) recognizerChanged(r);
    });
}

// Geometry ------------------------------------------------------------------------------------------------------------

void InkCanvasItem::setZoomScale(qreal scale) {
    if (!(scale > 0) || scale == zoomScale_) return;
    zoomScale_ = scale;
    ++boundsRevision_;
    update();
    emit geometryStateChanged();
}

void InkCanvasItem::setContentOffset(QPointF offset) {
    if (offset == contentOffset_) return;
    contentOffset_ = offset;
    ++boundsRevision_;
    update();
    emit geometryStateChanged();
}

void InkCanvasItem::setContentSize(QSizeF size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    emit geometryStateChanged();
}

void InkCanvasItem::setRenderScale(qreal scale) {
    if (!(scale > 0) || scale == renderScale_) return;
    renderScale_ = scale;
    ++boundsRevision_;
    update();
    emit geometryStateChanged();
}

void InkCanvasItem::setRenderWindow(std::optional<QRectF> window) {
    if (window == renderWindow_) return;
    renderWindow_ = window;
    ++boundsRevision_;
    update();
    emit geometryStateChanged();
}

QPointF InkCanvasItem::pagePoint(QPointF p) const { return (p + contentOffset_) / zoomScale_; }
QPointF InkCanvasItem::itemPoint(QPointF p) const { return p * zoomScale_ - contentOffset_; }

std::chrono::steady_clock::time_point InkCanvasItem::lastLiveSync() const {
    return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(lastLiveSyncNanos_.load()));
}

// Input ---------------------------------------------------------------------------------------------------------------

bool InkCanvasItem::drawsWith(PDFPointerDevice device) const {
    return policy_ == DrawingPolicy::anyInput || device == PDFPointerDevice::stylus;
}

bool InkCanvasItem::feed(PDFPointerPhase phase, PDFPointerDevice device, QPointF itemPoint,
                         const InkInputSample& sample, std::uint64_t id) {
    sample_ = sample;
    const QPointF viewPoint = arenaItem_ ? mapToItem(arenaItem_, itemPoint) : itemPoint;
    PDFPointerEvent event;
    event.id = id;
    event.phase = phase;
    event.viewPoint = {viewPoint.x(), viewPoint.y()};
    event.time = Clock::shared().now();
    event.device = device;
    event.buttons = phase == PDFPointerPhase::released || phase == PDFPointerPhase::cancelled
                        ? 0
                        : PDFPointerButtons::primary;
    arena_->handle(event);
    return controller_.isStroking();
}

void InkCanvasItem::recognizerChanged(PDFGestureRecognizer& r) {
    emit drawingGestureChanged(r.state());
    switch (r.state()) {
        case GestureState::began: controller_.begin(sample_); break;
        case GestureState::changed: controller_.move(sample_); break;
        case GestureState::ended: controller_.end(sample_); break;
        case GestureState::cancelled:
        case GestureState::failed: controller_.cancel(); break;
        case GestureState::possible: break;
    }
    liveChanged();
}

void InkCanvasItem::cancelInput() {
    if (activePointer_ && arena_) {
        PDFPointerEvent event;
        event.id = activePointer_;
        event.phase = PDFPointerPhase::cancelled;
        event.time = Clock::shared().now();
        arena_->handle(event);
    }
    activePointer_ = 0;
    activeTouch_ = -1;
    controller_.cancel();
}

void InkCanvasItem::mousePressEvent(QMouseEvent* event) {
    const PDFPointerDevice device = deviceOf(event->pointingDevice());
    if (event->source() != Qt::MouseEventNotSynthesized || event->button() != Qt::LeftButton || activePointer_ ||
        !drawsWith(device)) {
        event->ignore();
        return;
    }
    activePointer_ = nextCanvasPointerID();
    const QPointF page = pagePoint(event->position());
    if (!feed(PDFPointerPhase::pressed, device, event->position(), {{page.x(), page.y()}, seconds(event->timestamp())},
              activePointer_)) {
        activePointer_ = 0;
        event->ignore();
        return;
    }
    event->accept();
}

void InkCanvasItem::mouseMoveEvent(QMouseEvent* event) {
    if (!activePointer_ || activeTouch_ >= 0) return event->ignore();
    const QPointF page = pagePoint(event->position());
    feed(PDFPointerPhase::moved, deviceOf(event->pointingDevice()), event->position(),
         {{page.x(), page.y()}, seconds(event->timestamp())}, activePointer_);
    event->accept();
}

void InkCanvasItem::mouseReleaseEvent(QMouseEvent* event) {
    if (!activePointer_ || activeTouch_ >= 0 || event->button() != Qt::LeftButton) return event->ignore();
    const QPointF page = pagePoint(event->position());
    feed(PDFPointerPhase::released, deviceOf(event->pointingDevice()), event->position(),
         {{page.x(), page.y()}, seconds(event->timestamp())}, activePointer_);
    activePointer_ = 0;
    event->accept();
}

void InkCanvasItem::mouseUngrabEvent() {
    if (activeTouch_ < 0 && activePointer_) cancelInput();
}

void InkCanvasItem::touchEvent(QTouchEvent* event) {
    const PDFPointerDevice device = deviceOf(event->pointingDevice());
    bool taken = false;
    for (const QEventPoint& point : event->points()) {
        const QPointF page = pagePoint(point.position());
        const InkInputSample sample{{page.x(), page.y()}, seconds(event->timestamp())};
        if (point.state() == QEventPoint::Pressed && !activePointer_ && drawsWith(device)) {
            activePointer_ = nextCanvasPointerID();
            activeTouch_ = point.id();
            if (feed(PDFPointerPhase::pressed, device, point.position(), sample, activePointer_)) {
                taken = true;
            } else {
                activePointer_ = 0;
                activeTouch_ = -1;
            }
        } else if (point.id() == activeTouch_ && activePointer_) {
            const bool released = point.state() == QEventPoint::Released;
            feed(released ? PDFPointerPhase::released : PDFPointerPhase::moved, device, point.position(), sample,
                 activePointer_);
            if (released) {
                activePointer_ = 0;
                activeTouch_ = -1;
            }
            taken = true;
        }
    }
    event->setAccepted(taken);
}

void InkCanvasItem::touchUngrabEvent() {
    if (activeTouch_ >= 0) cancelInput();
}

bool InkCanvasItem::tabletEvent(QTabletEvent* event, QPointF itemPoint) {
    const QPointF page = pagePoint(itemPoint);
    // Tilt from the upright, the two angles in degrees: the pen leans towards its azimuth by 90° less its altitude.
    const double xTilt = event->xTilt() * std::numbers::pi / 180, yTilt = event->yTilt() * std::numbers::pi / 180;
    const double lean = std::min(std::hypot(xTilt, yTilt), std::numbers::pi / 2);
    const float azimuth = float(lean > 0 ? std::atan2(yTilt, xTilt) : 0);
    const float altitude = float(std::numbers::pi / 2 - lean);
    const InkInputSample sample{{page.x(), page.y()}, seconds(event->timestamp()), float(event->pressure()), azimuth,
                                altitude};
    switch (event->type()) {
        case QEvent::TabletPress:
            if (activePointer_ || event->button() != Qt::LeftButton || !drawsWith(PDFPointerDevice::stylus))
                return false;
            emit hoverEnded();
            activePointer_ = nextCanvasPointerID();
            if (!feed(PDFPointerPhase::pressed, PDFPointerDevice::stylus, itemPoint, sample, activePointer_)) {
                activePointer_ = 0;
                return false;
            }
            return true;
        case QEvent::TabletMove:
            if (!activePointer_) {
                if (event->buttons() == Qt::NoButton && contains(itemPoint)) emit hoverMoved(page, altitude);
                return false;  // a hovering pen is the page's too
            }
            feed(PDFPointerPhase::moved, PDFPointerDevice::stylus, itemPoint, sample, activePointer_);
            return true;
        case QEvent::TabletRelease:
            if (!activePointer_) return false;
            feed(PDFPointerPhase::released, PDFPointerDevice::stylus, itemPoint, sample, activePointer_);
            activePointer_ = 0;
            return true;
        default: return false;
    }
}

bool InkCanvasItem::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: {
            auto* tablet = static_cast<QTabletEvent*>(event);
            const bool taken = tabletEvent(tablet, tablet->position());
            tablet->setAccepted(taken);
            return taken;
        }
        default: return QQuickItem::event(event);
    }
}

// The window hands a pen's events to its pointer handlers and turns them into mouse events for items, which lose
// pressure and tilt; so the canvas takes them from its window: a press over it, and everything after the press.
bool InkCanvasItem::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != filteredWindow_ ||
        (type != QEvent::TabletPress && type != QEvent::TabletMove && type != QEvent::TabletRelease))
        return QQuickItem::eventFilter(watched, event);
    auto* tablet = static_cast<QTabletEvent*>(event);
    const QPointF local = mapFromScene(tablet->position());
    if (type == QEvent::TabletPress && (activePointer_ || !isVisible() || !isEnabled() || !contains(local)))
        return false;
    if (type != QEvent::TabletPress && !activePointer_) {
        if (isVisible()) tabletEvent(tablet, local);  // hover
        return false;
    }
    const bool taken = tabletEvent(tablet, local);
    if (taken) tablet->accept();
    return taken;
}

void InkCanvasItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    if (filteredWindow_) filteredWindow_->removeEventFilter(this);
    filteredWindow_ = value.window;
    if (filteredWindow_) filteredWindow_->installEventFilter(this);
    if (!value.window) cancelInput();
}

void InkCanvasItem::hoverMoveEvent(QHoverEvent* event) {
    // Only a stylus shows where it would draw; a mouse hovering is left to the page.
    if (deviceOf(event->pointingDevice()) == PDFPointerDevice::stylus && !activePointer_)
        emit hoverMoved(pagePoint(event->position()), std::numbers::pi / 2);
    event->ignore();
}

void InkCanvasItem::hoverLeaveEvent(QHoverEvent* event) {
    if (deviceOf(event->pointingDevice()) == PDFPointerDevice::stylus) emit hoverEnded();
    event->ignore();
}

void InkCanvasItem::liveChanged() {
    ++liveRevision_;
    update();
    if (controller_.isStroking() != wasStroking_) {
        wasStroking_ = controller_.isStroking();
        emit strokingChanged();
    }
}

}  // namespace quillar
