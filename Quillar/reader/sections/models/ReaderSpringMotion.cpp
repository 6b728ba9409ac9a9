#include "Quillar/reader/sections/models/ReaderSpringMotion.h"

#include <cmath>
#include <numbers>

#include "Platform/desktop/ReduceMotion.h"

namespace quillar {

double ReaderSpringMotion::progress(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = dampingFraction;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    const double seconds = t * durationMilliseconds / 1000.0;
    return 1 - std::exp(-zeta * omega * seconds) *
                   (std::cos(damped * seconds) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(damped * seconds));
}

QEasingCurve ReaderSpringMotion::easing() {
    QEasingCurve curve;
    curve.setCustomType([](qreal t) { return qreal(progress(t)); });
    return curve;
}

bool ReaderSpringMotion::reduceMotion() { return platform::ReduceMotion::isEnabled(); }

}  // namespace quillar
