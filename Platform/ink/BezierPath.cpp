#include "Platform/ink/BezierPath.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Platform/ink/DrawingLimits.h"

namespace quillar::platform::ink {

std::size_t BezierPath::pointCount(Verb verb) {
    switch (verb) {
        case Verb::move:
        case Verb::line: return 1;
        case Verb::quad: return 2;
        case Verb::cubic: return 3;
        case Verb::close: return 0;
    }
    return 0;
}

void BezierPath::moveTo(Point p) { append({Verb::move, {p}}); }
void BezierPath::lineTo(Point p) { append({Verb::line, {p}}); }
void BezierPath::quadTo(Point control, Point end) { append({Verb::quad, {control, end}}); }
void BezierPath::cubicTo(Point control1, Point control2, Point end) {
    append({Verb::cubic, {control1, control2, end}});
}
void BezierPath::close() { append({Verb::close, {}}); }

void BezierPath::append(const Element& element) {
    if (!isKnownVerb(std::uint8_t(element.verb))) throw std::invalid_argument("unknown path verb");
    if (elements_.size() >= DrawingLimits::maskElements) throw std::invalid_argument("path of too many elements");
    Element stored{element.verb, {}};
    for (std::size_t i = 0; i < pointCount(element.verb); ++i) {
        const Point& p = element.points[i];
        if (!DrawingLimits::isBounded(p.x) || !DrawingLimits::isBounded(p.y))
            throw std::invalid_argument("path point is not finite or out of range");
        stored.points[i] = p;
    }
    elements_.push_back(stored);
}

BezierPath BezierPath::transformed(const Affine& transform) const {
    BezierPath result;
    result.elements_.reserve(elements_.size());
    for (const auto& element : elements_) {
        Element moved{element.verb, {}};
        for (std::size_t i = 0; i < pointCount(element.verb); ++i) moved.points[i] = transform.apply(element.points[i]);
        result.append(moved);
    }
    return result;
}

Rect BezierPath::bounds() const {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const auto& element : elements_) {
        for (std::size_t i = 0; i < pointCount(element.verb); ++i) {
            const Point& p = element.points[i];
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    if (x0 > x1) return Rect::null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace quillar::platform::ink
