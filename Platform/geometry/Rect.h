#pragma once
// Points, sizes and rectangles with the semantics of the page-geometry code the system was designed on:
// a null rectangle (no rectangle at all) differs from a zero one, and an infinite one contains everything.
#include <limits>

namespace quillar::platform {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    static Rect null();
    static Rect infinite();
    static constexpr Rect zero() { return {}; }

    bool isNull() const;
    bool isInfinite() const;
    // Null, or zero width or height.
    bool isEmpty() const;

    // Positive width and height, same area.
    Rect standardized() const;
    double minX() const;
    double minY() const;
    double maxX() const;
    double maxY() const;
    double midX() const;
    double midY() const;
    double width() const;   // always >= 0
    double height() const;  // always >= 0

    // Union with a null rectangle gives the other one.
    Rect united(const Rect& other) const;
    // Null when the two do not overlap.
    Rect intersection(const Rect& other) const;
    bool intersects(const Rect& other) const;
    bool contains(const Point& p) const;
    bool contains(const Rect& other) const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    // Smallest integral rectangle that contains this one.
    Rect integral() const;

    bool operator==(const Rect& other) const;
};

}  // namespace quillar::platform

namespace quillar {
using platform::Point;
using platform::Rect;
using platform::Size;
}  // namespace quillar
