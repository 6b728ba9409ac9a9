#include "Quillar/ink/pencil/PencilHoverStyle.h"

#include <algorithm>

namespace quillar {

PencilHoverStyle PencilHoverStyle::forTool(const platform::ink::Tool& tool) {
    if (const auto* inking = std::get_if<platform::ink::InkingTool>(&tool))
        return {inking->color(), std::max(inking->width(), minimumDiameter), false};
    return {gray, eraserDiameter, true};
}

}  // namespace quillar
