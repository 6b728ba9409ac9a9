#pragma once
// The pen state as the tool palette shows it, and the one tool it counts as active.
#include "Quillar/ink/pencil/PencilTool.h"

namespace quillar {

struct PencilToolState {
    bool inkEnabled = false;
    bool eraserEnabled = false;
    bool highlightPenArmed = false;

    // Off while ink is off, whatever the other flags say; the highlighter wins over the eraser.
    PencilTool activeTool() const;

    bool operator==(const PencilToolState&) const = default;
};

}  // namespace quillar
