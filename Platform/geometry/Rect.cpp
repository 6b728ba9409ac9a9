#include "Platform/geometry/Rect.h"

#include <algorithm>
#include <cmath>

namespace quillar::platform {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
// The infinite rectangle, as the origin/size pair that describes it.
constexpr double kInfSize = std::numeric_limits<double>::max();
constexpr double kInfOrigin = -kInfSize / 2;
}  // namespace

Rect Rect::null() { return Rect(kInf, kInf, 0, 0); }
Rect Rect::infinite() { return Rect(kInfOrigin, kInfOrigin, kInfSize, kInfSize); }

bool Rect::isNull() const { return std::isinf(origin.x) && origin.x > 0 && std::isinf(origin.y) && origin.y > 0; }
bool Rect::isInfinite() const {
    return !isNull() && (size.width >= kInfSize || std::isinf(size.width)) && (size.height >= kInfSize || std::isinf(size.height));
}
bool Rect::isEmpty() const { return isNull() || size.width == 0 || size.height == 0; }

Rect Rect::standardized() const {
    if (isNull()) return *this;
    Rect r = *this;
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

double Rect::minX() const { return standardized().origin.x; }
double Rect::minY() const { return standardized().origin.y; }
double Rect::maxX() const { Rect r = standardized(); return r.origin.x + r.size.width; }
double Rect::maxY() const { Rect r = standardized(); return r.origin.y + r.size.height; }
double Rect::midX() const { Rect r = standardized(); return r.origin.x + r.size.width / 2; }
double Rect::midY() const { Rect r = standardized(); return r.origin.y + r.size.height / 2; }
double Rect::width() const { return isNull() ? 0 : std::fabs(size.width); }
double Rect::height() const { return isNull() ? 0 : std::fabs(size.height); }

Rect Rect::united(const Rect& other) const {
    if (isNull()) return other.standardized();
    if (other.isNull()) return standardized();
    if (isInfinite() || other.isInfinite()) return infinite();
    double x0 = std::min(minX(), other.minX());
    double y0 = std::min(minY(), other.minY());
    double x1 = std::max(maxX(), other.maxX());
    double y1 = std::max(maxY(), other.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull()) return null();
    if (isInfinite()) return other.standardized();
    if (other.isInfinite()) return standardized();
    double x0 = std::max(minX(), other.minX());
    double y0 = std::max(minY(), other.minY());
    double x1 = std::min(maxX(), other.maxX());
    double y1 = std::min(maxY(), other.maxY());
    if (x1 < x0 || y1 < y0) return null();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::intersects(const Rect& other) const {
    return !intersection(other).isNull();
}

bool Rect::contains(const Point& p) const {
    if (isNull()) return false;
    if (isInfinite()) return true;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    if (isNull() || other.isNull()) return false;
    if (isInfinite()) return true;
    return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() && other.maxY() <= maxY();
}

Rect Rect::insetBy(double dx, double dy) const {
    if (isNull() || isInfinite()) return *this;
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    r.size.width -= 2 * dx;
    r.size.height -= 2 * dy;
    if (r.size.width < 0 || r.size.height < 0) return null();
    return r;
}

Rect Rect::offsetBy(double dx, double dy) const {
    if (isNull() || isInfinite()) return *this;
    Rect r = standardized();
    r.origin.x += dx;
    r.origin.y += dy;
    return r;
}

Rect Rect::integral() const {
    if (isNull() || isInfinite()) return *this;
    double x0 = std::floor(minX()), y0 = std::floor(minY());
    double x1 = std::ceil(maxX()), y1 = std::ceil(maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Rect::operator==(const Rect& other) const {
    if (isNull() || other.isNull()) return isNull() && other.isNull();
    Rect a = standardized(), b = other.standardized();
    return a.origin == b.origin && a.size == b.size;
}

}  // namespace quillar::platform
