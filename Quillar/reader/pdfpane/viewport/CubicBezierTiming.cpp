#include "Quillar/reader/pdfpane/viewport/CubicBezierTiming.h"

#include <algorithm>
#include <cmath>

namespace quillar {

namespace {
// Bernstein form of one coordinate of the curve with end points 0 and 1.
double bezier(double u, double c1, double c2) {
    const double v = 1 - u;
    return 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u;
}
double bezierSlope(double u, double c1, double c2) {
    const double v = 1 - u;
    return 3 * v * v * c1 + 6 * v * u * (c2 - c1) + 3 * u * u * (1 - c2);
}
}  // namespace

double CubicBezierTiming::sampleX(double u) const { return bezier(u, x1_, x2_); }
double CubicBezierTiming::sampleY(double u) const { return bezier(u, y1_, y2_); }
double CubicBezierTiming::slopeX(double u) const { return bezierSlope(u, x1_, x2_); }

// Newton's method first (fast where the curve is steep enough), bisection where it is not.
double CubicBezierTiming::solveForX(double x) const {
    constexpr double epsilon = 1e-7;
    double u = x;
    for (int i = 0; i < 8; ++i) {
        const double error = sampleX(u) - x;
        if (std::fabs(error) < epsilon) return u;
        const double slope = slopeX(u);
        if (std::fabs(slope) < 1e-6) break;
        u -= error / slope;
    }
    double low = 0, high = 1;
    u = x;
    for (int i = 0; i < 60; ++i) {
        const double value = sampleX(u);
        if (std::fabs(value - x) < epsilon) break;
        (value < x ? low : high) = u;
        u = (low + high) / 2;
    }
    return u;
}

double CubicBezierTiming::progress(double t) const {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return sampleY(std::clamp(solveForX(t), 0.0, 1.0));
}

}  // namespace quillar
