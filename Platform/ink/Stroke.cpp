#include "Platform/ink/Stroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "Platform/ink/DrawingLimits.h"

namespace quillar::platform::ink {

namespace {

bool isAcceptedInk(const Ink& ink) {
    const Color& c = ink.color;
    return isKnownInkType(std::uint8_t(ink.type)) && DrawingLimits::isFinite(c.red) &&
           DrawingLimits::isFinite(c.green) && DrawingLimits::isFinite(c.blue) && DrawingLimits::isFinite(c.alpha);
}

bool isAcceptedTransform(const Affine& t) {
    for (double entry : {t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!DrawingLimits::isBounded(entry)) return false;
    return true;
}

// The edges of Affine::apply(Rect) for the square of `side` centred on `centre`, computed step by step as that
// function does (so the results are the same to the last bit), without its calls: this runs for every point of
// every stroke decoded.
struct Edges {
    double minX, minY, maxX, maxY;
};

// The identity without negative zeros: it maps x to x + 0.0 exactly (a negative zero becomes a positive one).
bool isPlainIdentity(const Affine& t) {
    return t.isIdentity() && !std::signbit(t.b) && !std::signbit(t.c) && !std::signbit(t.tx) && !std::signbit(t.ty);
}

Edges mappedSquareEdges(const Affine& t, bool plainIdentity, const Point& centre, double side) {
    double lowX = centre.x - side / 2, lowY = centre.y - side / 2, extent = side;
    if (extent < 0) {  // as Rect::standardized turns a negative size
        lowX += extent;
        lowY += extent;
        extent = -extent;
    }
    const double highX = lowX + extent, highY = lowY + extent;
    double x0, y0, x1, y1;
    if (plainIdentity) {
        x0 = lowX + 0.0, x1 = highX + 0.0, y0 = lowY + 0.0, y1 = highY + 0.0;
    } else {
        const Point corners[4] = {{lowX, lowY}, {highX, lowY}, {lowX, highY}, {highX, highY}};
        x0 = x1 = t.a * corners[0].x + t.c * corners[0].y + t.tx;
        y0 = y1 = t.b * corners[0].x + t.d * corners[0].y + t.ty;
        for (const Point& q : corners) {
            const double x = t.a * q.x + t.c * q.y + t.tx, y = t.b * q.x + t.d * q.y + t.ty;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // The rectangle (x0, y0, x1 - x0, y1 - y0) and its edges.
    return {x0, y0, x0 + (x1 - x0), y0 + (y1 - y0)};
}

// The box of every point's square, mapped one by one. The edges are gathered as minima and maxima, so the result
// does not depend on rounding of intermediate unions.
Rect pointSquaresBounds(const StrokePath& path, const Affine& transform) {
    const bool plainIdentity = isPlainIdentity(transform);
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const StrokePoint& p : path.points()) {
        double side = std::max(double(p.size.width), double(p.size.height));
        Edges square = mappedSquareEdges(transform, plainIdentity, p.location, side);
        x0 = std::min(x0, square.minX);
        y0 = std::min(y0, square.minY);
        x1 = std::max(x1, square.maxX);
        y1 = std::max(y1, square.maxY);
    }
    if (x0 > x1) return Rect::null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect renderBoundsOf(const StrokePath& path, const Affine& transform, const std::optional<BezierPath>& mask) {
    Rect bounds = pointSquaresBounds(path, transform);
    if (mask) bounds = bounds.intersection(transform.apply(mask->bounds()));
    return bounds;
}

}  // namespace

Stroke::Stroke(Ink ink, StrokePath path, Affine transform, std::optional<BezierPath> mask) {
    if (!isAcceptedInk(ink)) throw std::invalid_argument("unknown ink type or colour that is not finite");
    if (!isAcceptedTransform(transform)) throw std::invalid_argument("stroke transform is not finite or out of range");
    Rect bounds = renderBoundsOf(path, transform, mask);
    storage_ = std::make_shared<const Storage>(Storage{ink, std::move(path), transform, std::move(mask), bounds});
}

bool Stroke::operator==(const Stroke& other) const {
    if (storage_ == other.storage_) return true;
    const Storage& a = *storage_;
    const Storage& b = *other.storage_;
    return a.ink == b.ink && a.transform == b.transform && a.mask == b.mask && a.path == b.path;
}

}  // namespace quillar::platform::ink
