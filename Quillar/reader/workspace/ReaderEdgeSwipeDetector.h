#pragma once
// The swipe test of an edge strip, without any view: a horizontal swipe or fling that starts on the strip is
// reported once per gesture, at the first moment it passes, which may be before the finger lifts. A gesture in
// which more than one finger was ever down reports nothing, and a gesture that starts over a page that scrolls
// sideways is left to the page.
#include <optional>

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

// `left` means the finger moved toward the left.
enum class ReaderEdgeSwipeDirection { left, right };

template <>
struct EnumRawValues<ReaderEdgeSwipeDirection> {
    static constexpr std::array<std::string_view, 2> values = {"left", "right"};
};

class ReaderEdgeSwipeDetector {
public:
    struct Settings {
        double minimumDistance = 64;   // points of horizontal travel that make a swipe
        double minimumVelocity = 500;  // points per second of horizontal speed that make a fling
        double directionRatio = 1.6;   // how much the horizontal part must exceed the vertical one
    };
    // A fling must also have travelled more than this sideways.
    static constexpr double flingMinimumTravel = 10;

    // Translation (tx, ty) and velocity (vx, vy) since the press; all comparisons strict.
    static std::optional<ReaderEdgeSwipeDirection> swipeDirection(double tx, double ty, double vx, double vy,
                                                                  int mostFingersDown, const Settings& settings);

    void setSettings(const Settings& settings) { settings_ = settings; }
    const Settings& settings() const { return settings_; }

    // A new gesture: nothing reported yet; `yielding` (decided once, at the press) silences it.
    void begin(int fingersDown, bool yielding);
    // Touches down at once anywhere in the window, counted while the gesture runs.
    void noteFingersDown(int fingersDown);
    // A movement or the release: the direction when this is the moment the gesture reports.
    std::optional<ReaderEdgeSwipeDirection> update(double tx, double ty, double vx, double vy);
    void end() { active_ = false; }

    bool isActive() const { return active_; }
    bool hasFired() const { return hasFired_; }
    bool isYielding() const { return yielding_; }
    int mostFingersDown() const { return mostFingersDown_; }

private:
    Settings settings_;
    bool active_ = false;
    bool hasFired_ = false;
    bool yielding_ = false;
    int mostFingersDown_ = 0;
};

}  // namespace quillar
