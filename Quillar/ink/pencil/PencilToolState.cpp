#include "Quillar/ink/pencil/PencilToolState.h"

namespace quillar {

PencilTool PencilToolState::activeTool() const {
    if (!inkEnabled) return PencilTool::off;
    if (highlightPenArmed) return PencilTool::highlightPen;
    if (eraserEnabled) return PencilTool::eraser;
    return PencilTool::pen;
}

}  // namespace quillar
