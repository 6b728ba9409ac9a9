#pragma once
// An animation's pace as a cubic Bézier curve from (0, 0) to (1, 1) with two control points: progress(t) is the
// curve's y where its x is t.

namespace quillar {

class CubicBezierTiming {
public:
    constexpr CubicBezierTiming(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

    static constexpr CubicBezierTiming linear() { return {0, 0, 1, 1}; }
    static constexpr CubicBezierTiming easeOut() { return {0, 0, 0.58, 1}; }

    // t is clamped into 0 … 1.
    double progress(double t) const;

private:
    double sampleX(double u) const;
    double sampleY(double u) const;
    double slopeX(double u) const;
    double solveForX(double x) const;

    double x1_, y1_, x2_, y2_;
};

}  // namespace quillar
