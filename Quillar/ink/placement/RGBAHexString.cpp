#include "Quillar/ink/placement/RGBAHexString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillar {

namespace {
int component(float value) {
    const double scaled = std::round(double(value) * 255.0);  // std::round: halves away from zero
    if (std::isnan(scaled)) return 0;
    return int(std::clamp(scaled, 0.0, 255.0));
}
}  // namespace

std::string rgbaHexString(const platform::ink::Color& color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", component(color.red), component(color.green),
                  component(color.blue), component(color.alpha));
    return text;
}

}  // namespace quillar
