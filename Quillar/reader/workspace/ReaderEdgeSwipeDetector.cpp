#include "Quillar/reader/workspace/ReaderEdgeSwipeDetector.h"

#include <algorithm>
#include <cmath>

namespace quillar {

std::optional<ReaderEdgeSwipeDirection> ReaderEdgeSwipeDetector::swipeDirection(double tx, double ty, double vx,
                                                                                double vy, int mostFingersDown,
                                                                                const Settings& settings) {
    if (mostFingersDown > 1) return std::nullopt;
    const bool swipe = std::abs(tx) > settings.minimumDistance && std::abs(tx) > settings.directionRatio * std::abs(ty);
    const bool fling = std::abs(vx) > settings.minimumVelocity && std::abs(vx) > settings.directionRatio * std::abs(vy) &&
                       std::abs(tx) > flingMinimumTravel;
    if (!swipe && !fling) return std::nullopt;
    return tx < 0 ? ReaderEdgeSwipeDirection::left : ReaderEdgeSwipeDirection::right;
}

void ReaderEdgeSwipeDetector::begin(int fingersDown, bool yielding) {
    active_ = true;
    hasFired_ = false;
    yielding_ = yielding;
    mostFingersDown_ = fingersDown;
}

void ReaderEdgeSwipeDetector::noteFingersDown(int fingersDown) {
    if (active_) mostFingersDown_ = std::max(mostFingersDown_, fingersDown);
}

std::optional<ReaderEdgeSwipeDirection> ReaderEdgeSwipeDetector::update(double tx, double ty, double vx, double vy) {
    if (!active_ || hasFired_ || yielding_) return std::nullopt;
    auto direction = swipeDirection(tx, ty, vx, vy, mostFingersDown_, settings_);
    if (direction) hasFired_ = true;
    return direction;
}

}  // namespace quillar
