#include "Quillar/reader/workspace/views/ReaderEdgeSwipeStrip.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTouchEvent>
#include <algorithm>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/screen/ReaderToolRailFrame.h"
#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"

namespace quillar {

namespace {

TimePoint eventTime(quint64 timestamp) { return TimePoint(std::chrono::milliseconds(timestamp)); }

// Presses over the tool rail, or over a sidebar or side column reaching under a strip, belong to those.
bool overRailOrSection(QPointF scene) {
    const Point point{scene.x(), scene.y()};
    const Rect rail = ReaderToolRailFrame::current();
    if (!rail.isNull() && rail.contains(point)) return true;
    return ReaderSectionWindowFrames::contains(point);
}

// The topmost visible, enabled item that takes a press at the window point, as the window's own delivery would
// find it (children over their parent, later siblings and higher z over earlier ones).
QQuickItem* deepestItemAt(QQuickItem* item, QPointF scene, const QQuickItem* skipped) {
    if (!item || item == skipped || !item->isVisible() || !item->isEnabled()) return nullptr;
    const QPointF local = item->mapFromScene(scene);
    if (item->clip() && !item->contains(local)) return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        if (QQuickItem* hit = deepestItemAt(*child, scene, skipped)) return hit;
    return item->contains(local) ? item : nullptr;
}

}  // namespace

ReaderEdgeSwipeStrip::ReaderEdgeSwipeStrip(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
}

ReaderEdgeSwipeStrip::~ReaderEdgeSwipeStrip() { watchWindow(nullptr); }

void ReaderEdgeSwipeStrip::setSwipeEnabled(bool enabled) {
    if (enabled == swipeEnabled_) return;
    swipeEnabled_ = enabled;
    emit settingsChanged();
}

void ReaderEdgeSwipeStrip::setPassesTouchesThrough(bool passes) {
    if (passes == passesTouchesThrough_) return;
    passesTouchesThrough_ = passes;
    emit settingsChanged();
}

void ReaderEdgeSwipeStrip::setSettings(const ReaderEdgeSwipeDetector::Settings& settings) {
    detector_.setSettings(settings);
    emit settingsChanged();
}

void ReaderEdgeSwipeStrip::setMinimumDistance(qreal distance) {
    if (distance == minimumDistance()) return;
    auto settings = detector_.settings();
    settings.minimumDistance = distance;
    setSettings(settings);
}

void ReaderEdgeSwipeStrip::setMinimumVelocity(qreal velocity) {
    if (velocity == minimumVelocity()) return;
    auto settings = detector_.settings();
    settings.minimumVelocity = velocity;
    setSettings(settings);
}

void ReaderEdgeSwipeStrip::setDirectionRatio(qreal ratio) {
    if (ratio == directionRatio()) return;
    auto settings = detector_.settings();
    settings.directionRatio = ratio;
    setSettings(settings);
}

bool ReaderEdgeSwipeStrip::contains(const QPointF& point) const {
    if (!swipeEnabled_ || passesTouchesThrough_) return false;
    if (overRailOrSection(mapToScene(point))) return false;
    return QQuickItem::contains(point);
}

bool ReaderEdgeSwipeStrip::watchesPressAt(QPointF scenePoint) const {
    if (!swipeEnabled_ || !window() || !isVisible() || width() <= 0 || height() <= 0) return false;
    return QQuickItem::contains(mapFromScene(scenePoint)) && !overRailOrSection(scenePoint);
}

bool ReaderEdgeSwipeStrip::isOverHorizontallyScrollablePDF(QPointF scenePoint) const {
    if (!passesTouchesThrough_ || !window()) return false;
    for (QQuickItem* item = deepestItemAt(window()->contentItem(), scenePoint, this); item; item = item->parentItem()) {
        if (const auto* pane = qobject_cast<const PDFPaneItem*>(item)) {
            const PDFPaneViewport& viewport = pane->viewport();
            return viewport.contentSize().width > viewport.viewSize().width + 1;
        }
    }
    return false;
}

void ReaderEdgeSwipeStrip::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        finish();
        watchWindow(data.window);
    }
    QQuickItem::itemChange(change, data);
}

void ReaderEdgeSwipeStrip::watchWindow(QQuickWindow* window) {
    if (window == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
    if (window) window->installEventFilter(this);
}

bool ReaderEdgeSwipeStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watchedWindow_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: watchMouse(static_cast<QMouseEvent*>(event)); break;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: watchTouch(static_cast<QTouchEvent*>(event)); break;
        default: break;
    }
    return false;  // the strip only watches; delivery goes on as if it were not there
}

void ReaderEdgeSwipeStrip::watchMouse(QMouseEvent* event) {
    // Mouse events made up from touches are seen as the touches themselves.
    if (event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen) return;
    if (trackedTouch_) return;
    const QPointF at = event->scenePosition();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!detector_.isActive() && watchesPressAt(at)) {
                trackingMouse_ = true;
                begin(at, 1, event->timestamp());
            }
            break;
        case QEvent::MouseMove:
            if (trackingMouse_) track(at, event->timestamp());
            break;
        case QEvent::MouseButtonRelease:
            if (trackingMouse_ && event->buttons() == Qt::NoButton) {
                track(at, event->timestamp());
                finish();
            }
            break;
        default: break;
    }
}

void ReaderEdgeSwipeStrip::watchTouch(QTouchEvent* event) {
    if (trackingMouse_) return;
    if (event->type() == QEvent::TouchCancel) {
        finish();
        return;
    }
    const QList<QEventPoint>& points = event->points();
    const int down = static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const QEventPoint& p) { return p.state() != QEventPoint::Released; }));
    if (!detector_.isActive()) {
        for (const QEventPoint& point : points) {
            if (point.state() == QEventPoint::Pressed && watchesPressAt(point.scenePosition())) {
                trackedTouch_ = point.id();
                begin(point.scenePosition(), down, event->timestamp());
                break;
            }
        }
        return;
    }
    if (!trackedTouch_) return;
    detector_.noteFingersDown(down);
    for (const QEventPoint& point : points) {
        if (point.id() != *trackedTouch_) continue;
        track(point.scenePosition(), event->timestamp());
        if (point.state() == QEventPoint::Released) finish();
        return;
    }
    if (down == 0) finish();
}

void ReaderEdgeSwipeStrip::begin(QPointF scenePoint, int fingersDown, quint64 timestamp) {
    start_ = scenePoint;
    velocity_.clear();
    velocity_.add({scenePoint.x(), scenePoint.y()}, eventTime(timestamp));
    detector_.begin(fingersDown, isOverHorizontallyScrollablePDF(scenePoint));
}

void ReaderEdgeSwipeStrip::track(QPointF scenePoint, quint64 timestamp) {
    const TimePoint time = eventTime(timestamp);
    velocity_.add({scenePoint.x(), scenePoint.y()}, time);
    const Point v = velocity_.velocity(time);
    const auto direction =
        detector_.update(scenePoint.x() - start_.x(), scenePoint.y() - start_.y(), v.x, v.y);
    if (direction) emit swiped(*direction == ReaderEdgeSwipeDirection::left ? Direction::Left : Direction::Right);
}

void ReaderEdgeSwipeStrip::finish() {
    detector_.end();
    trackingMouse_ = false;
    trackedTouch_.reset();
    velocity_.clear();
}

void ReaderEdgeSwipeStrip::mousePressEvent(QMouseEvent* event) { event->accept(); }
void ReaderEdgeSwipeStrip::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void ReaderEdgeSwipeStrip::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void ReaderEdgeSwipeStrip::touchEvent(QTouchEvent* event) { event->accept(); }

}  // namespace quillar
