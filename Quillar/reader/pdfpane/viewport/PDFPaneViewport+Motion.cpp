// Input and motion: wheel and pixel scrolling, drags with their flick, pinches with their rubber band, animations.
#include <algorithm>
#include <cmath>

#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"

namespace quillar {

namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double milliseconds(Duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Distance covered per unit of starting speed after `ms` of a flick slowing by the deceleration factor each
// millisecond: the integral of d^t over t, in seconds.
double flickDistanceFactor(double ms) {
    const double logDecay = std::log(PDFPaneDefaults::decelerationPerMillisecond);
    return (std::pow(PDFPaneDefaults::decelerationPerMillisecond, ms) - 1) / logDecay / 1000;
}

// Milliseconds until a flick of that speed drops below the stop speed.
double flickDuration(double speed) {
    if (speed <= PDFPaneDefaults::stopSpeed) return 0;
    return std::log(PDFPaneDefaults::stopSpeed / speed) / std::log(PDFPaneDefaults::decelerationPerMillisecond);
}

}  // namespace

void PDFPaneViewport::stopMotion() {
    deceleration_.reset();
    animation_.reset();
}

void PDFPaneViewport::noteTime(TimePoint now) {
    if (!latestTime_ || now > *latestTime_) latestTime_ = now;
}

double PDFPaneViewport::rubberBanded(double scale) const {
    if (!bouncesZoom_) return clampedScale(scale);
    if (scale > maxScale_) return maxScale_ * std::pow(scale / maxScale_, PDFPaneDefaults::rubberBandExponent);
    if (scale < minScale_) return minScale_ * std::pow(scale / minScale_, PDFPaneDefaults::rubberBandExponent);
    return scale;
}

PDFViewportChange PDFPaneViewport::wheel(Point angleDelta) {
    if (!finite(angleDelta)) return {};
    const double perUnit = PDFPaneDefaults::pointsPerWheelNotch / PDFPaneDefaults::wheelUnitsPerNotch;
    return scrollByPixels({angleDelta.x * perUnit, angleDelta.y * perUnit});
}

// A positive delta moves the content down or right, toward its start.
PDFViewportChange PDFPaneViewport::scrollByPixels(Point pixelDelta) {
    if (!finite(pixelDelta)) return {};
    return setContentOffset({offset_.x - pixelDelta.x, offset_.y - pixelDelta.y});
}

PDFViewportChange PDFPaneViewport::beginDrag(Point viewPoint, TimePoint now) {
    if (!finite(viewPoint)) return {};
    const Snapshot before = snapshot();
    stopMotion();
    noteTime(now);
    dragging_ = true;
    lastDragPoint_ = viewPoint;
    dragVelocity_.clear();
    dragVelocity_.add(viewPoint, now);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::drag(Point viewPoint, TimePoint now) {
    if (!dragging_ || !finite(viewPoint)) return {};
    const Snapshot before = snapshot();
    noteTime(now);
    offset_ = clamped({offset_.x - (viewPoint.x - lastDragPoint_.x), offset_.y - (viewPoint.y - lastDragPoint_.y)});
    lastDragPoint_ = viewPoint;
    dragVelocity_.add(viewPoint, now);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::endDrag(TimePoint now) {
    if (!dragging_) return {};
    const Snapshot before = snapshot();
    noteTime(now);
    dragging_ = false;
    const Point fingers = dragVelocity_.velocity(now);  // a finger that rested before lifting flicks nothing
    const Point velocity{-fingers.x, -fingers.y};
    if (std::hypot(velocity.x, velocity.y) >= PDFPaneDefaults::flickSpeed)
        deceleration_ = Deceleration{offset_, velocity, now, flickDuration(std::hypot(velocity.x, velocity.y))};
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::beginPinch(TimePoint now) {
    stopMotion();
    noteTime(now);
    zooming_ = true;
    autoScales_ = false;
    return {};
}

PDFViewportChange PDFPaneViewport::pinch(double scale, Point about, TimePoint now) {
    if (!zooming_ || !std::isfinite(scale) || scale <= 0 || !finite(about)) return {};
    const Snapshot before = snapshot();
    noteTime(now);
    lastPinchAbout_ = about;
    applyScale(rubberBanded(scale), about);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::endPinch(TimePoint now) {
    if (!zooming_) return {};
    noteTime(now);
    zooming_ = false;
    const double settled = clampedScale(scale_);
    if (settled == scale_) return {};
    Animation bounce;
    bounce.zoom = true;
    bounce.bounce = true;
    bounce.fromScale = scale_;
    bounce.toScale = settled;
    bounce.anchorView = lastPinchAbout_;
    bounce.anchorDocument = documentPoint(lastPinchAbout_);
    bounce.start = now;
    bounce.duration = PDFPaneDefaults::zoomBounceDuration;
    animation_ = bounce;
    return {};
}

PDFViewportChange PDFPaneViewport::animateTo(Point contentOffset, Duration duration, CubicBezierTiming timing,
                                             TimePoint now) {
    if (!finite(contentOffset)) return {};
    stopMotion();
    noteTime(now);
    if (duration <= Duration::zero()) return setContentOffset(contentOffset);
    Animation scroll;
    scroll.fromOffset = offset_;
    scroll.toOffset = clamped(contentOffset);
    scroll.start = now;
    scroll.duration = duration;
    scroll.timing = timing;
    animation_ = scroll;
    return {};
}

PDFViewportChange PDFPaneViewport::advance(TimePoint now) {
    if (latestTime_ && now <= *latestTime_) return {};
    const Snapshot before = snapshot();
    latestTime_ = now;
    if (animation_) advanceAnimation(now);
    if (deceleration_) advanceDeceleration(now);
    return changeSince(before);
}

void PDFPaneViewport::advanceAnimation(TimePoint now) {
    const Animation& a = *animation_;
    const double fraction = std::min(milliseconds(now - a.start) / milliseconds(a.duration), 1.0);
    const double p = a.timing.progress(fraction);
    if (a.zoom) {
        scale_ = a.fromScale + (a.toScale - a.fromScale) * p;
        if (fraction >= 1) scale_ = a.toScale;
        offset_ = clamped({a.anchorDocument.x * scale_ - a.anchorView.x, a.anchorDocument.y * scale_ - a.anchorView.y});
    } else {
        offset_ = clamped({a.fromOffset.x + (a.toOffset.x - a.fromOffset.x) * p,
                           a.fromOffset.y + (a.toOffset.y - a.fromOffset.y) * p});
    }
    if (fraction >= 1) animation_.reset();
}

// The flick's position follows from its start in closed form, so frames may come at any pace. An axis that runs into
// the content's edge stops there while the other goes on.
void PDFPaneViewport::advanceDeceleration(TimePoint now) {
    Deceleration& d = *deceleration_;
    const double elapsed = milliseconds(now - d.start);
    const double factor = flickDistanceFactor(std::clamp(elapsed, 0.0, d.durationMilliseconds));
    const Point free{d.startOffset.x + d.velocity.x * factor, d.startOffset.y + d.velocity.y * factor};
    offset_ = clamped(free);
    if (offset_.x != free.x) {
        d.startOffset.x = offset_.x;
        d.velocity.x = 0;
    }
    if (offset_.y != free.y) {
        d.startOffset.y = offset_.y;
        d.velocity.y = 0;
    }
    if ((d.velocity.x == 0 && d.velocity.y == 0) || elapsed >= d.durationMilliseconds) deceleration_.reset();
}

}  // namespace quillar
