// Input: Qt's pointer events become the gesture arena's, where the pane's own recognisers work beside those of its
// owner. With a mouse, touchpad or pen, a press-drag selects text (scrolling when it passes an edge), a double click
// selects a word, a click follows a link and the secondary click selects a word or asks for the context menu; a
// finger drags and flicks the pages, two pinch, and a double tap toggles between fit and twice fit. The wheel
// scrolls (with Ctrl it zooms about the pointer), a touchpad's pinch zooms, keys scroll.
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPinchRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

namespace {

Point point(QPointF p) { return {p.x(), p.y()}; }

bool isActive(const PDFGestureRecognizer& r) {
    return r.state() == GestureState::began || r.state() == GestureState::changed;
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

unsigned buttonsOf(Qt::MouseButtons buttons) {
    unsigned bits = 0;
    if (buttons & Qt::LeftButton) bits |= PDFPointerButtons::primary;
    if (buttons & Qt::RightButton) bits |= PDFPointerButtons::secondary;
    if (buttons & Qt::MiddleButton) bits |= PDFPointerButtons::middle;
    return bits;
}

unsigned modifiersOf(Qt::KeyboardModifiers modifiers) {
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= PDFPointerModifiers::shift;
    if (modifiers & Qt::ControlModifier) bits |= PDFPointerModifiers::control;
    if (modifiers & Qt::AltModifier) bits |= PDFPointerModifiers::alt;
    if (modifiers & Qt::MetaModifier) bits |= PDFPointerModifiers::meta;
    return bits;
}

bool isPointer(PDFPointerDevice device) { return device != PDFPointerDevice::touchScreen; }

}  // namespace

// The pane's answers for its own recognisers: which input each takes, and which may run together.
class PDFPaneItem::GestureDelegate : public PDFGestureDelegate {
public:
    explicit GestureDelegate(PDFPaneItem& pane) : pane_(pane) {}

    bool shouldReceive(PDFGestureRecognizer& r, const PDFPointerEvent& e) override {
        const bool zoomStep = e.phase == PDFPointerPhase::zoomBegan || e.phase == PDFPointerPhase::zoomChanged ||
                              e.phase == PDFPointerPhase::zoomEnded;
        const bool finger = e.device == PDFPointerDevice::touchScreen;
        if (&r == pane_.pinch_) return finger || zoomStep;
        if (&r == pane_.scrollPan_ || &r == pane_.zoomDoubleTap_) return finger;
        const bool primary = isPointer(e.device) && (e.buttons & PDFPointerButtons::primary);
        if (&r == pane_.selectionPan_ || &r == pane_.wordDoubleTap_) return primary;
        if (&r == pane_.linkTap_) return primary || finger;
        if (&r == pane_.secondaryClick_) return isPointer(e.device) && (e.buttons & PDFPointerButtons::secondary);
        return true;
    }

    bool shouldRecognizeSimultaneously(PDFGestureRecognizer& a, PDFGestureRecognizer& b) override {
        const auto pair = [&](PDFGestureRecognizer* x, PDFGestureRecognizer* y) {
            return (&a == x && &b == y) || (&a == y && &b == x);
        };
        // A single click or tap goes on at once; the second of a double one is left alone by the link tap.
        return pair(pane_.scrollPan_, pane_.pinch_) || pair(pane_.linkTap_, pane_.wordDoubleTap_) ||
               pair(pane_.linkTap_, pane_.zoomDoubleTap_);
    }

private:
    PDFPaneItem& pane_;
};

void PDFPaneItem::installRecognizers() {
    delegate_ = std::make_shared<GestureDelegate>(*this);
    scrollPan_ = &arena_.add<PDFPanRecognizer>();
    scrollPan_->setName("pane.scroll");
    scrollPan_->setMaximumNumberOfTouches(2);
    pinch_ = &arena_.add<PDFPinchRecognizer>();
    pinch_->setName("pane.pinch");
    selectionPan_ = &arena_.add<PDFPanRecognizer>();
    selectionPan_->setName("pane.textSelection");
    selectionPan_->setMaximumNumberOfTouches(1);
    linkTap_ = &arena_.add<PDFTapRecognizer>();
    linkTap_->setName("pane.linkTap");
    wordDoubleTap_ = &arena_.add<PDFTapRecognizer>();
    wordDoubleTap_->setName("pane.wordSelection");
    wordDoubleTap_->setNumberOfTapsRequired(2);
    zoomDoubleTap_ = &arena_.add<PDFTapRecognizer>();
    zoomDoubleTap_->setName("pane.doubleTapZoom");
    zoomDoubleTap_->setNumberOfTapsRequired(2);
    secondaryClick_ = &arena_.add<PDFTapRecognizer>();
    secondaryClick_->setName("pane.secondaryClick");
    for (PDFGestureRecognizer* r : std::initializer_list<PDFGestureRecognizer*>{
             scrollPan_, pinch_, selectionPan_, linkTap_, wordDoubleTap_, zoomDoubleTap_, secondaryClick_}) {
        r->setDelegate(delegate_.get());
        r->setCancelsTouchesInView(false);
    }

    scrollPan_->onStateChange([this](PDFGestureRecognizer& r) {
        const TimePoint now = Clock::shared().now();
        const Point at = r.location();
        switch (r.state()) {
            case GestureState::began: {
                // The pages follow the finger from where it landed, the way it moved before the drag was sure.
                const Point translation = scrollPan_->translation();
                apply(viewport_.beginDrag({at.x - translation.x, at.y - translation.y}, now));
                apply(viewport_.drag(at, now));
                break;
            }
            case GestureState::changed:
                if (!isActive(*pinch_)) apply(viewport_.drag(at, now));
                break;
            case GestureState::ended:
            case GestureState::cancelled:
                apply(viewport_.endDrag(now));
                requestFrame();
                break;
            default: break;
        }
    });
    pinch_->onStateChange([this](PDFGestureRecognizer& r) {
        const TimePoint now = Clock::shared().now();
        switch (r.state()) {
            case GestureState::began:
                pinchBaseScale_ = viewport_.scaleFactor();
                apply(viewport_.beginPinch(now));
                [[fallthrough]];
            case GestureState::changed:
                apply(viewport_.pinch(pinchBaseScale_ * pinch_->scale(), r.location(), now));
                break;
            case GestureState::ended:
            case GestureState::cancelled:
                apply(viewport_.endPinch(now));
                // A finger left on the glass drags on from where it is.
                if (isActive(*scrollPan_)) apply(viewport_.beginDrag(scrollPan_->location(), now));
                requestFrame();
                break;
            default: break;
        }
    });
    selectionPan_->onStateChange([this](PDFGestureRecognizer& r) {
        auto& pan = static_cast<PDFPanRecognizer&>(r);
        switch (r.state()) {
            case GestureState::began: {
                const Point start{pan.location().x - pan.translation().x, pan.location().y - pan.translation().y};
                selectionAnchor_ = viewport_.pagePoint(start, true);
                selectionColor_.reset();
                selectionPointer_ = pan.location();
                selectTo(pan.location());
                requestFrame();
                break;
            }
            case GestureState::changed:
                selectionPointer_ = pan.location();
                selectTo(pan.location());
                requestFrame();
                break;
            case GestureState::ended:
            case GestureState::cancelled:
                selectionAnchor_.reset();
                selectionPointer_.reset();
                lastAutoScroll_.reset();
                break;
            default: break;
        }
    });
    linkTap_->onStateChange([this](PDFGestureRecognizer& r) {
        if (r.state() == GestureState::ended) followTapAt(r.location());
    });
    wordDoubleTap_->onStateChange([this](PDFGestureRecognizer& r) {
        if (r.state() == GestureState::ended) selectWordAt(r.location());
    });
    zoomDoubleTap_->onStateChange([this](PDFGestureRecognizer& r) {
        if (r.state() == GestureState::ended) toggleZoomAt(r.location());
    });
    secondaryClick_->onStateChange([this](PDFGestureRecognizer& r) {
        if (r.state() == GestureState::ended) secondaryClickAt(r.location());
    });
}

void PDFPaneItem::setPageInteractionEnabled(bool enabled) {
    if (enabled == pageInteractionEnabled_) return;
    pageInteractionEnabled_ = enabled;
    // Scrolling and zooming stay; the pages' own answers to pointers go.
    for (PDFGestureRecognizer* r :
         std::initializer_list<PDFGestureRecognizer*>{selectionPan_, linkTap_, wordDoubleTap_, secondaryClick_})
        r->setEnabled(enabled);
    if (!enabled) unsetCursor();
    emit pageInteractionEnabledChanged();
}

void PDFPaneItem::setContextMenuAttached(bool attached) {
    if (attached == contextMenuAttached_) return;
    contextMenuAttached_ = attached;
    emit contextMenuAttachedChanged();
}

// Actions -------------------------------------------------------------------------------------------------------------

void PDFPaneItem::followTapAt(Point viewPoint) {
    const TimePoint now = Clock::shared().now();
    // The second click of a double click selects a word; it neither follows nor clears.
    const bool second = lastPrimaryTap_ && now - lastPrimaryTap_->first < PDFPaneDefaults::multiTapInterval &&
                        std::hypot(viewPoint.x - lastPrimaryTap_->second.x, viewPoint.y - lastPrimaryTap_->second.y) <=
                            PDFPaneDefaults::multiTapDistance;
    if (second) {
        lastPrimaryTap_.reset();
        return;
    }
    lastPrimaryTap_ = std::make_pair(now, viewPoint);
    if (const auto link = linkAt(viewPoint)) return follow(*link);
    clearSelection();
}

void PDFPaneItem::secondaryClickAt(Point viewPoint) {
    if (contextMenuAttached_) {
        emit contextMenuRequested(QPointF(viewPoint.x, viewPoint.y));
        return;
    }
    selectWordAt(viewPoint);
}

void PDFPaneItem::toggleZoomAt(Point viewPoint) {
    const double fit = viewport_.scaleFactorForSizeToFit();
    if (fit <= 0) return;
    if (std::abs(viewport_.scaleFactor() - fit) <= 0.01 * fit) {
        apply(viewport_.zoom(2 * fit, viewPoint));
    } else {
        apply(viewport_.zoom(fit, viewPoint));
        apply(viewport_.setAutoScales(true));
    }
    emit scaleChanged();
}

bool PDFPaneItem::advanceAutoScroll(TimePoint now) {
    if (!selectionPointer_) {
        lastAutoScroll_.reset();
        return false;
    }
    constexpr double edge = 24;   // points from an edge where scrolling starts
    constexpr double speed = 25;  // points per second for each point the pointer is past that line
    const Point p = *selectionPointer_;
    const double top = viewport_.topInset() + edge, bottom = height() - viewport_.bottomInset() - edge;
    const double dy = p.y < top ? p.y - top : p.y > bottom ? p.y - bottom : 0;
    const double dx = p.x < edge ? p.x - edge : p.x > width() - edge ? p.x - (width() - edge) : 0;
    const double seconds =
        lastAutoScroll_ ? std::clamp(std::chrono::duration<double>(now - *lastAutoScroll_).count(), 0.0, 0.1) : 0;
    lastAutoScroll_ = now;
    if (dx == 0 && dy == 0) return false;
    const auto limited = [](double v) { return std::clamp(v * speed, -4000.0, 4000.0); };
    apply(viewport_.scrollBy(limited(dx) * seconds, limited(dy) * seconds));
    selectTo(p);
    return true;
}

// Arena ---------------------------------------------------------------------------------------------------------------

void PDFPaneItem::handlePointer(const PDFPointerEvent& event) {
    arena_.handle(event);
    scheduleArenaDeadline();
}

void PDFPaneItem::scheduleArenaDeadline() {
    const auto deadline = arena_.nextDeadline();
    if (!deadline) {
        arenaTimer_.stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::shared().now());
    arenaTimer_.start(std::max<int>(0, static_cast<int>(wait.count())));
}

// Qt events -----------------------------------------------------------------------------------------------------------

void PDFPaneItem::mousePressEvent(QMouseEvent* event) {
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
    if (mousePointerID_ != 0) return;  // another button of a press already held
    mousePointerID_ = nextPointerID_++;
    handlePointer({mousePointerID_, PDFPointerPhase::pressed, point(event->position()), Clock::shared().now(),
                   deviceOf(event->pointingDevice()), buttonsOf(event->buttons()), modifiersOf(event->modifiers())});
}

void PDFPaneItem::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (mousePointerID_ == 0) return;
    handlePointer({mousePointerID_, PDFPointerPhase::moved, point(event->position()), Clock::shared().now(),
                   deviceOf(event->pointingDevice()), buttonsOf(event->buttons()), modifiersOf(event->modifiers())});
}

void PDFPaneItem::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (mousePointerID_ == 0 || event->buttons() != Qt::NoButton) return;
    const std::uint64_t id = std::exchange(mousePointerID_, 0);
    handlePointer({id, PDFPointerPhase::released, point(event->position()), Clock::shared().now(),
                   deviceOf(event->pointingDevice()), buttonsOf(event->button()), modifiersOf(event->modifiers())});
}

// The second press of a double click arrives as a press too; the arena counts the clicks itself.
void PDFPaneItem::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void PDFPaneItem::mouseUngrabEvent() {
    if (mousePointerID_ == 0) return;
    const std::uint64_t id = std::exchange(mousePointerID_, 0);
    handlePointer({id, PDFPointerPhase::cancelled, {}, Clock::shared().now()});
}

void PDFPaneItem::touchEvent(QTouchEvent* event) {
    event->accept();
    const TimePoint now = Clock::shared().now();
    if (event->type() == QEvent::TouchCancel) return touchUngrabEvent();
    for (const QEventPoint& p : event->points()) {
        PDFPointerEvent e{0, PDFPointerPhase::moved, point(p.position()), now, PDFPointerDevice::touchScreen};
        e.modifiers = modifiersOf(event->modifiers());
        switch (p.state()) {
            case QEventPoint::Pressed:
                e.id = touchPointerIDs_[p.id()] = nextPointerID_++;
                e.phase = PDFPointerPhase::pressed;
                break;
            case QEventPoint::Updated:
                if (!touchPointerIDs_.count(p.id())) continue;
                e.id = touchPointerIDs_[p.id()];
                break;
            case QEventPoint::Released:
                if (!touchPointerIDs_.count(p.id())) continue;
                e.id = touchPointerIDs_[p.id()];
                e.phase = PDFPointerPhase::released;
                touchPointerIDs_.erase(p.id());
                break;
            default: continue;
        }
        handlePointer(e);
    }
}

void PDFPaneItem::touchUngrabEvent() {
    const auto touches = std::exchange(touchPointerIDs_, {});
    for (const auto& [qtID, id] : touches)
        handlePointer({id, PDFPointerPhase::cancelled, {}, Clock::shared().now(), PDFPointerDevice::touchScreen});
}

void PDFPaneItem::hoverMoveEvent(QHoverEvent* event) {
    const Point at = point(event->position());
    handlePointer({0, PDFPointerPhase::hovered, at, Clock::shared().now(), deviceOf(event->pointingDevice())});
    if (pageInteractionEnabled_ && linkAt(at)) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
}

void PDFPaneItem::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (event->modifiers() & Qt::ControlModifier) {
        // A notch zooms by a tenth; a touchpad's small steps zoom in proportion.
        double notches = event->angleDelta().y() / PDFPaneDefaults::wheelUnitsPerNotch;
        if (notches == 0) notches = event->pixelDelta().y() / PDFPaneDefaults::pointsPerWheelNotch;
        if (notches == 0) return;
        apply(viewport_.zoom(viewport_.scaleFactor() * std::pow(1.1, notches), point(event->position())));
        emit scaleChanged();
        return;
    }
    if (!event->pixelDelta().isNull()) apply(viewport_.scrollByPixels(point(event->pixelDelta())));
    else apply(viewport_.wheel(point(event->angleDelta())));
}

void PDFPaneItem::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return event->accept();
    }
    const bool vertical = displayDirection_ == DisplayDirection::Vertical;
    const bool continuous = displayMode_ == DisplayMode::SinglePageContinuous ||
                            displayMode_ == DisplayMode::TwoUpContinuous;
    const Rect visible = viewport_.visibleRect();
    const double screen = 0.9 * (vertical ? visible.height() : visible.width()) * viewport_.scaleFactor();
    const double line = PDFPaneDefaults::pointsPerWheelNotch;
    const auto along = [&](double distance) {
        apply(vertical ? viewport_.scrollBy(0, distance) : viewport_.scrollBy(distance, 0));
    };
    const int spread = displayMode_ == DisplayMode::TwoUp || displayMode_ == DisplayMode::TwoUpContinuous ? 2 : 1;
    const auto turn = [&](int by) { goToPage(std::max(currentPageIndex(), 0) + by * spread); };
    switch (event->key()) {
        case Qt::Key_Up: apply(viewport_.scrollBy(0, -line)); break;
        case Qt::Key_Down: apply(viewport_.scrollBy(0, line)); break;
        case Qt::Key_Left:
            if (!continuous && !vertical) turn(-1);
            else apply(viewport_.scrollBy(-line, 0));
            break;
        case Qt::Key_Right:
            if (!continuous && !vertical) turn(1);
            else apply(viewport_.scrollBy(line, 0));
            break;
        case Qt::Key_PageUp:
            if (continuous) along(-screen);
            else turn(-1);
            break;
        case Qt::Key_PageDown:
            if (continuous) along(screen);
            else turn(1);
            break;
        case Qt::Key_Space: {
            const int direction = event->modifiers() & Qt::ShiftModifier ? -1 : 1;
            if (continuous) along(direction * screen);
            else turn(direction);
            break;
        }
        case Qt::Key_Home: goToPage(0); break;
        case Qt::Key_End: {
            goToPage(pageCount() - 1);
            const Size content = viewport_.contentSize();
            apply(vertical ? viewport_.setContentOffset({viewport_.contentOffset().x, content.height})
                           : viewport_.setContentOffset({content.width, viewport_.contentOffset().y}));
            break;
        }
        default: return QQuickItem::keyPressEvent(event);
    }
    event->accept();
}

bool PDFPaneItem::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture) return QQuickItem::event(event);
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    const Point at = point(gesture->position());
    const TimePoint now = Clock::shared().now();
    const auto zoomStep = [&](PDFPointerPhase phase, double magnification) {
        PDFPointerEvent e{zoomGestureID_, phase, at, now, PDFPointerDevice::touchpad};
        e.magnification = magnification;
        handlePointer(e);
    };
    switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            if (zoomGestureID_ != 0) zoomStep(PDFPointerPhase::zoomEnded, 0);
            zoomGestureID_ = nextPointerID_++;
            zoomStep(PDFPointerPhase::zoomBegan, 0);
            break;
        case Qt::ZoomNativeGesture:
            if (zoomGestureID_ == 0) {
                zoomGestureID_ = nextPointerID_++;
                zoomStep(PDFPointerPhase::zoomBegan, 0);
            }
            zoomStep(PDFPointerPhase::zoomChanged, gesture->value());
            break;
        case Qt::EndNativeGesture:
            if (zoomGestureID_ != 0) zoomStep(PDFPointerPhase::zoomEnded, 0);
            zoomGestureID_ = 0;
            break;
        case Qt::SmartZoomNativeGesture: toggleZoomAt(at); break;
        default: return QQuickItem::event(event);
    }
    event->accept();
    return true;
}

}  // namespace quillar
