#pragma once
// The bounds every drawing keeps, whether built here or read from bytes that came from outside (sync, backup,
// archives). Coordinates, point sizes and transform entries stay within ±1e9, so every rectangle derived from a
// stroke rounds to a 64-bit integer; the counts bound the memory one drawing may take.
#include <cmath>
#include <cstddef>

namespace quillar::platform::ink {

struct DrawingLimits {
    static constexpr std::size_t strokes = 100'000;
    static constexpr std::size_t pointsPerStroke = 100'000;
    static constexpr std::size_t pointsPerDrawing = 2'000'000;
    static constexpr std::size_t maskElements = 10'000;
    static constexpr double magnitude = 1e9;

    // Finite and within ±magnitude (NaN fails the comparison).
    static bool isBounded(double value) { return std::fabs(value) <= magnitude; }
    static bool isFinite(double value) { return std::isfinite(value); }
};

}  // namespace quillar::platform::ink
