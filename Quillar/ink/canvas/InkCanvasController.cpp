#include "Quillar/ink/canvas/InkCanvasController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/ink/DrawingLimits.h"

namespace quillar {

using platform::ink::Drawing;
using platform::ink::DrawingLimits;
using platform::ink::EraserTool;
using platform::ink::InkingTool;
using platform::ink::InkType;
using platform::ink::LassoTool;
using platform::ink::Stroke;
using platform::ink::StrokePath;
using platform::ink::StrokePoint;

namespace {

// Undo keeps this many steps; older ones are let go so that a long session does not hold every drawing it had.
constexpr std::size_t undoDepth = 200;
// Samples closer than this (page points) to the last kept one add nothing a reader could see.
constexpr double minimumSpacing = 0.2;

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double pointSegmentDistance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0) return distance(p, a);
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

double cross(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool segmentsCross(Point a, Point b, Point c, Point d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double segmentDistance(Point a, Point b, Point c, Point d) {
    if (segmentsCross(a, b, c, d)) return 0;
    return std::min({pointSegmentDistance(a, c, d), pointSegmentDistance(b, c, d), pointSegmentDistance(c, a, b),
                     pointSegmentDistance(d, a, b)});
}

bool insideLoop(Point p, const std::vector<Point>& loop) {
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Point& a = loop[i];
        const Point& b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// The width a point draws at: pens and pencils follow the pressure, a marker keeps its width.
float pointWidth(const InkingTool& tool, float force) {
    if (tool.inkType() == InkType::marker || tool.inkType() == InkType::monoline) return float(tool.width());
    const float f = std::clamp(force, 0.0f, 1.0f);
    return float(tool.width() * (0.45 + 0.55 * f));
}

}  // namespace

InkCanvasController::InkCanvasController()
    : tool_(InkingTool(InkType::pen, {}, 3)), strokeTool_(InkType::pen, {}, 3) {}

void InkCanvasController::setDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    const bool hadSelection = !selection_.empty();
    selection_.clear();
    switch (gesture_) {
        case Gesture::none:
        case Gesture::inking:  // the stroke goes on and joins the new drawing as it ends
        case Gesture::lassoing: break;
        case Gesture::erasing:
            gestureBase_ = drawing_;
            erased_ = false;
            break;
        case Gesture::moving:  // nothing is left to move
            gesture_ = Gesture::none;
            break;
    }
    notifyDrawing(false);
    if (hadSelection) notifyLive();
}

void InkCanvasController::setTool(platform::ink::Tool tool) {
    if (tool == tool_) return;
    tool_ = std::move(tool);
    if (!selection_.empty() && gesture_ != Gesture::moving) {
        selection_.clear();
        notifyLive();
    }
}

void InkCanvasController::begin(const InkInputSample& sample) {
    if (gesture_ != Gesture::none) return;
    const Point p = sample.location;
    if (const auto* inking = std::get_if<InkingTool>(&tool_)) {
        if (!selection_.empty()) selection_.clear();
        gesture_ = Gesture::inking;
        strokeTool_ = *inking;
        strokeStart_ = sample.time;
        creationDate_ = secondsSince1970();
        points_.clear();
        move(sample);
        return;
    }
    lastPoint_ = p;
    if (std::holds_alternative<EraserTool>(tool_)) {
        gesture_ = Gesture::erasing;
        gestureBase_ = drawing_;
        erased_ = false;
        eraseAlong(p, p);
        return;
    }
    // Lasso: a press on the selection moves it, anywhere else starts a new loop.
    if (!selection_.empty() && selectionBounds().insetBy(-selectionSlack, -selectionSlack).contains(p)) {
        gesture_ = Gesture::moving;
        gestureBase_ = drawing_;
        moveStart_ = p;
        return;
    }
    selection_.clear();
    gesture_ = Gesture::lassoing;
    loop_ = {p};
    notifyLive();
}

void InkCanvasController::move(const InkInputSample& sample) {
    const Point p = sample.location;
    switch (gesture_) {
        case Gesture::none: return;
        case Gesture::inking: {
            if (!points_.empty() && distance(points_.back().location, p) < minimumSpacing) return;
            if (points_.size() >= DrawingLimits::pointsPerStroke) return;
            StrokePoint point;
            point.location = p;
            point.timeOffset = std::max(0.0, sample.time - strokeStart_);
            const float width = pointWidth(strokeTool_, sample.force);
            point.size = {width, width};
            point.force = sample.force;
            point.azimuth = sample.azimuth;
            point.altitude = sample.altitude;
            points_.push_back(point);
            rebuildLive();
            notifyLive();
            return;
        }
        case Gesture::erasing:
            eraseAlong(lastPoint_, p);
            lastPoint_ = p;
            return;
        case Gesture::lassoing:
            if (distance(loop_.back(), p) < minimumSpacing) return;
            loop_.push_back(p);
            notifyLive();
            return;
        case Gesture::moving: applyMove({p.x - moveStart_.x, p.y - moveStart_.y}); return;
    }
}

void InkCanvasController::end(const InkInputSample& sample) {
    if (gesture_ == Gesture::none) return;
    move(sample);
    const Gesture finished = gesture_;
    gesture_ = Gesture::none;
    switch (finished) {
        case Gesture::none: return;
        case Gesture::inking: {
            std::optional<Stroke> stroke = std::move(live_);
            live_.reset();
            points_.clear();
            if (stroke && drawing_.strokes().size() < DrawingLimits::strokes) {
                std::vector<Stroke> strokes = drawing_.strokes();
                strokes.push_back(*stroke);
                try {
                    Drawing after(std::move(strokes));
                    commit(drawing_, std::move(after));
                } catch (const std::invalid_argument&) {
                    // The page is full: the stroke is not kept.
                }
            }
            notifyLive();
            return;
        }
        case Gesture::erasing:
            if (erased_) commit(gestureBase_, drawing_);
            return;
        case Gesture::lassoing: {
            std::vector<Point> loop = std::move(loop_);
            loop_.clear();
            if (loop.size() >= 3) {
                const auto& strokes = drawing_.strokes();
                for (std::size_t i = 0; i < strokes.size(); ++i)
                    if (strokeEnclosed(strokes[i], loop)) selection_.push_back(i);
            }
            notifyLive();
            return;
        }
        case Gesture::moving:
            if (!(drawing_ == gestureBase_)) commit(gestureBase_, drawing_);
            notifyLive();
            return;
    }
}

void InkCanvasController::cancel() {
    const Gesture cancelled = gesture_;
    gesture_ = Gesture::none;
    switch (cancelled) {
        case Gesture::none: return;
        case Gesture::inking:
            live_.reset();
            points_.clear();
            break;
        case Gesture::lassoing: loop_.clear(); break;
        case Gesture::erasing:
        case Gesture::moving:
            if (!(drawing_ == gestureBase_)) drawing_ = gestureBase_;
            break;
    }
    notifyLive();
}

Rect InkCanvasController::selectionBounds() const {
    Rect bounds = Rect::null();
    const auto& strokes = drawing_.strokes();
    for (std::size_t i : selection_)
        if (i < strokes.size()) bounds = bounds.united(strokes[i].renderBounds());
    return bounds;
}

void InkCanvasController::undo() {
    if (undo_.empty() || gesture_ != Gesture::none) return;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    drawing_ = step.before;
    redo_.push_back(std::move(step));
    selection_.clear();
    notifyDrawing(true);
    notifyLive();
}

void InkCanvasController::redo() {
    if (redo_.empty() || gesture_ != Gesture::none) return;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    drawing_ = step.after;
    undo_.push_back(std::move(step));
    selection_.clear();
    notifyDrawing(true);
    notifyLive();
}

void InkCanvasController::clearUndo() {
    undo_.clear();
    redo_.clear();
}

void InkCanvasController::commit(Drawing before, Drawing after) {
    undo_.push_back({std::move(before), after});
    if (undo_.size() > undoDepth) undo_.erase(undo_.begin());
    redo_.clear();
    drawing_ = std::move(after);
    notifyDrawing(true);
}

void InkCanvasController::eraseAlong(Point from, Point to) {
    const auto& strokes = drawing_.strokes();
    std::vector<Stroke> kept;
    kept.reserve(strokes.size());
    for (const Stroke& stroke : strokes)
        if (!strokeTouches(stroke, from, to, eraserRadius)) kept.push_back(stroke);
    if (kept.size() == strokes.size()) return;
    drawing_ = Drawing(std::move(kept));
    erased_ = true;
    notifyLive();
}

void InkCanvasController::rebuildLive() {
    if (points_.empty()) {
        live_.reset();
        return;
    }
    live_.emplace(strokeTool_.ink(), StrokePath(points_, creationDate_));
}

void InkCanvasController::applyMove(Point delta) {
    std::vector<Stroke> strokes = gestureBase_.strokes();
    for (std::size_t i : selection_) {
        if (i >= strokes.size()) continue;
        const Stroke& s = strokes[i];
        try {
            strokes[i] = Stroke(s.ink(), s.path(), s.transform().concatenating(Affine::translation(delta.x, delta.y)),
                                s.mask());
        } catch (const std::invalid_argument&) {
            return;  // moved past the limits of a drawing: stays where it was last
        }
    }
    drawing_ = Drawing(std::move(strokes));
    notifyLive();
}

void InkCanvasController::notifyDrawing(bool userEdit) {
    if (onDrawingChanged_) onDrawingChanged_(userEdit);
}

void InkCanvasController::notifyLive() {
    if (onLiveChanged_) onLiveChanged_();
}

bool InkCanvasController::strokeTouches(const Stroke& stroke, Point a, Point b, double radius) {
    const auto points = stroke.path().points();
    if (points.empty()) return false;
    const Rect reach = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y))
                           .insetBy(-radius, -radius);
    if (!stroke.renderBounds().isNull() && !stroke.renderBounds().intersects(reach)) return false;
    const Affine& t = stroke.transform();
    const double scale = std::sqrt(std::abs(t.determinant()));
    Point previous = t.apply(points[0].location);
    auto reachOf = [&](const StrokePoint& p) {
        return radius + std::max(p.size.width, p.size.height) * 0.5 * scale;
    };
    if (points.size() == 1) return pointSegmentDistance(previous, a, b) <= reachOf(points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point current = t.apply(points[i].location);
        if (segmentDistance(previous, current, a, b) <= reachOf(points[i])) return true;
        previous = current;
    }
    return false;
}

bool InkCanvasController::strokeEnclosed(const Stroke& stroke, const std::vector<Point>& loop) {
    const auto points = stroke.path().points();
    if (points.empty() || loop.size() < 3) return false;
    const Affine& t = stroke.transform();
    return std::all_of(points.begin(), points.end(),
                       [&](const StrokePoint& p) { return insideLoop(t.apply(p.location), loop); });
}

}  // namespace quillar
