#pragma once
// A path of straight and curved segments, used as a stroke's mask (the part of the stroke that stays visible).
// Every point stays within ±DrawingLimits::magnitude and a path holds at most DrawingLimits::maskElements elements;
// the builders throw std::invalid_argument otherwise.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/geometry/Affine.h"

namespace quillar::platform::ink {

class BezierPath {
public:
    // The numbers are stored in drawings and must not change.
    enum class Verb : std::uint8_t { move = 0, line = 1, quad = 2, cubic = 3, close = 4 };

    struct Element {
        Verb verb = Verb::move;
        // Control points first, end point last; the points the verb does not use stay zero.
        std::array<Point, 3> points{};
        bool operator==(const Element&) const = default;
    };

    // How many points an element of this verb carries: 1, 1, 2, 3, 0.
    static std::size_t pointCount(Verb verb);
    static bool isKnownVerb(std::uint8_t raw) { return raw <= std::uint8_t(Verb::close); }

    void moveTo(Point p);
    void lineTo(Point p);
    void quadTo(Point control, Point end);
    void cubicTo(Point control1, Point control2, Point end);
    void close();
    // Appends an element as stored; the points the verb does not use are ignored.
    void append(const Element& element);

    const std::vector<Element>& elements() const { return elements_; }
    bool empty() const { return elements_.empty(); }

    // Every point mapped by the transform; throws std::invalid_argument when a mapped point leaves the limits.
    BezierPath transformed(const Affine& transform) const;
    // The box of all its points, control points included; null for a path without points.
    Rect bounds() const;

    bool operator==(const BezierPath&) const = default;

private:
    std::vector<Element> elements_;
};

}  // namespace quillar::platform::ink
