#include "Quillar/ink/reading/ReadingModeInkOverlay.h"

#include <algorithm>
#include <cmath>

namespace quillar {

platform::ink::InkingTool ReadingModeInkOverlay::tool() const {
    using namespace platform::ink;
    if (eraserEnabled) return InkingTool(InkType::marker, eraserColor, eraserWidth);
    const RGBAColor pen = uiColor(penColor);
    const double width = 1.5 * std::exp2(double(static_cast<int>(penWidth)));
    return InkingTool(InkType::pen, Color{float(pen.red), float(pen.green), float(pen.blue), float(pen.alpha)}, width);
}

ReadingModeInkOverlay::HoverStyle ReadingModeInkOverlay::hoverStyle() const {
    if (eraserEnabled) return {platform::ink::Color{eraserColor.red, eraserColor.green, eraserColor.blue, 1}, eraserWidth, true};
    const auto pen = tool();
    return {pen.color(), std::max(pen.width(), 4.0), false};
}

}  // namespace quillar
