#pragma once
// How the hover ring looks for a tool: an inking tool shows its colour and width (at least 4 points), anything
// else (eraser, lasso) a grey eraser ring of 14 points. Sizes are page points at zoom 1.
#include "Platform/ink/Color.h"
#include "Platform/ink/Tool.h"

namespace quillar {

struct PencilHoverStyle {
    static constexpr double minimumDiameter = 4;
    static constexpr double eraserDiameter = 14;
    // The fixed grey that stands for the system grey (no dynamic colours here).
    static constexpr platform::ink::Color gray{142.0f / 255, 142.0f / 255, 147.0f / 255, 1};

    platform::ink::Color color;
    double diameter = minimumDiameter;
    bool isEraser = false;

    static PencilHoverStyle forTool(const platform::ink::Tool& tool);

    bool operator==(const PencilHoverStyle&) const = default;
};

}  // namespace quillar
