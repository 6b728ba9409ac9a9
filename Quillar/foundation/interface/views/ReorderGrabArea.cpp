#include "Quillar/foundation/interface/views/ReorderGrabArea.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>

namespace quillar {

namespace {

constexpr std::uint64_t mouseTouchID = ~std::uint64_t(0);

QSizeF qSize(platform::Size s) { return QSizeF(s.width, s.height); }

}  // namespace

ReorderGrabArea::ReorderGrabArea(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    installHandlers();
}

void ReorderGrabArea::installHandlers() {
    ReorderGrabHandlers handlers;
    handlers.tap = [this] { emit tapped(); };
    handlers.began = [this] {
        if (!liftEnabled_) return false;
        setLifted(true);
        emit liftStarted();
        return true;
    };
    handlers.moved = [this](platform::Size t) { emit moved(qSize(t)); };
    handlers.ended = [this](platform::Size t) {
        setLifted(false);
        emit dropped(qSize(t));
    };
    handlers.cancelled = [this] {
        setLifted(false);
        emit cancelled();
    };
    handle_.setHandlers(handlers);
}

void ReorderGrabArea::setLifted(bool lifted) {
    if (lifted == lifted_) return;
    lifted_ = lifted;
    emit liftedChanged();
}

void ReorderGrabArea::setHoles(const QList<QRectF>& holes) {
    if (holes == holes_) return;
    holes_ = holes;
    std::vector<platform::Rect> rects;
    for (const QRectF& r : holes) rects.emplace_back(r.x(), r.y(), r.width(), r.height());
    handle_.setHoles(std::move(rects));
    emit holesChanged();
}

void ReorderGrabArea::setLiftEnabled(bool enabled) {
    if (enabled == liftEnabled_) return;
    liftEnabled_ = enabled;
    emit liftEnabledChanged();
}

bool ReorderGrabArea::contains(const QPointF& point) const {
    return handle_.takesTouchAt({point.x(), point.y()}, platform::Rect(0, 0, width(), height()));
}

GrabTouch ReorderGrabArea::touchFrom(const QEventPoint& point, TouchKind kind) const {
    return {kind == TouchKind::pointer ? mouseTouchID : std::uint64_t(point.id()),
            {point.scenePosition().x(), point.scenePosition().y()}, kind};
}

void ReorderGrabArea::mousePressEvent(QMouseEvent* event) {
    // Mouse events synthesised from a touch screen or pen keep the hold rule of their device.
    const auto type = event->pointingDevice() ? event->pointingDevice()->type() : QInputDevice::DeviceType::Mouse;
    const TouchKind kind = type == QInputDevice::DeviceType::TouchScreen ? TouchKind::finger
                           : type == QInputDevice::DeviceType::Stylus   ? TouchKind::pencil
                                                                        : TouchKind::pointer;
    GrabTouch touch = touchFrom(event->point(0), kind);
    touch.id = mouseTouchID;
    active_ = touch;
    handle_.touchesBegan({touch}, kind == TouchKind::pointer && event->buttons() != Qt::NoButton);
    event->accept();
}

void ReorderGrabArea::mouseMoveEvent(QMouseEvent* event) {
    if (!active_) return;
    active_->location = {event->scenePosition().x(), event->scenePosition().y()};
    handle_.touchesMoved({*active_});
}

void ReorderGrabArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!active_) return;
    active_->location = {event->scenePosition().x(), event->scenePosition().y()};
    const GrabTouch touch = *active_;
    active_.reset();
    handle_.touchesEnded({touch});
}

void ReorderGrabArea::mouseUngrabEvent() {
    active_.reset();
    handle_.cancelTrackedTouch();
}

void ReorderGrabArea::touchEvent(QTouchEvent* event) {
    const TouchKind kind = event->device() && event->device()->type() == QInputDevice::DeviceType::Stylus
                               ? TouchKind::pencil
                               : TouchKind::finger;
    std::vector<GrabTouch> began, moved, ended, cancelled;
    for (const QEventPoint& point : event->points()) {
        const GrabTouch touch = touchFrom(point, kind);
        switch (point.state()) {
            case QEventPoint::Pressed: began.push_back(touch); break;
            case QEventPoint::Updated: moved.push_back(touch); break;
            case QEventPoint::Released: ended.push_back(touch); break;
            default: break;
        }
    }
    if (event->type() == QEvent::TouchCancel) {
        for (const QEventPoint& point : event->points()) cancelled.push_back(touchFrom(point, kind));
    }
    if (!began.empty()) handle_.touchesBegan(began, false);
    if (!moved.empty()) handle_.touchesMoved(moved);
    if (!ended.empty()) handle_.touchesEnded(ended);
    if (!cancelled.empty()) handle_.touchesCancelled(cancelled);
    event->accept();
}

void ReorderGrabArea::touchUngrabEvent() { handle_.cancelTrackedTouch(); }

}  // namespace quillar
