#include "Platform/ink/InkingTool.h"

#include <algorithm>
#include <cmath>

namespace quillar::platform::ink {

InkingTool::WidthRange InkingTool::validWidthRange(InkType) { return {0.5, 32}; }

InkingTool::InkingTool(InkType type, Color color, double width) : ink_{type, color} {
    WidthRange range = validWidthRange(type);
    width_ = std::isnan(width) ? range.minimum : std::clamp(width, range.minimum, range.maximum);
}

}  // namespace quillar::platform::ink
