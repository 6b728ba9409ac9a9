#include "Quillar/reading/ReadingTextScale.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace quillar {

namespace {
std::atomic<double> textSizeFactor{1.0};
}

double readingTextSizeFactor() { return textSizeFactor.load(); }

void setReadingTextSizeFactor(double factor) { textSizeFactor.store(factor); }

double clampReadingTextScale(double scale) {
    if (!std::isfinite(scale)) return 1;
    double s = readingTextSizeFactor();
    double ceiling = std::clamp(1.5 * s, 2.2, 4.0);
    double value = std::min(std::max(scale, 0.7 / s), ceiling / s);
    if (std::abs(value - 1) <= 0.04) return 1;
    return std::round(value * 100) / 100;
}

}  // namespace quillar
