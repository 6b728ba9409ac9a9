#pragma once
// The numbers the PDF pane's geometry, scrolling and gestures are tuned with, in one place. Lengths are view points,
// times are durations.
#include <chrono>

#include "Platform/geometry/Rect.h"

namespace quillar::PDFPaneDefaults {

using namespace std::chrono_literals;

// Pages whose display size is unusable (not finite, not positive) are laid out as a US Letter page; no side is
// longer than largestPageSide, so frames and scales stay finite.
inline constexpr platform::Size fallbackPageSize{612, 792};
inline constexpr double largestPageSide = 1'000'000;

// Scale.
inline constexpr double minScaleFactor = 0.25;
inline constexpr double maxScaleFactor = 16;
// Past a limit, a pinch shows the scale limit × (asked / limit)^rubberBandExponent and settles back afterwards.
inline constexpr double rubberBandExponent = 0.5;
inline constexpr auto zoomBounceDuration = 300ms;

// Scrolling.
inline constexpr double wheelUnitsPerNotch = 120;
inline constexpr double pointsPerWheelNotch = 48;
// A flick loses speed by this factor every millisecond; it stops below stopSpeed points per second, and does not start
// below flickSpeed.
inline constexpr double decelerationPerMillisecond = 0.998;
inline constexpr double stopSpeed = 10;
inline constexpr double flickSpeed = 50;
// Velocities are measured over the last samples within velocityWindow and never exceed maxSpeed points per second.
inline constexpr auto velocityWindow = 100ms;
inline constexpr double maxSpeed = 10'000;

// Gestures.
inline constexpr double tapSlop = 10;
inline constexpr auto multiTapInterval = 350ms;
inline constexpr double multiTapDistance = 40;
inline constexpr double panThreshold = 10;
inline constexpr auto longPressDuration = 500ms;
inline constexpr double longPressMovement = 10;

}  // namespace quillar::PDFPaneDefaults
