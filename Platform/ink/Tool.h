#pragma once
// The tool a canvas draws with: one of inking, lasso and eraser.
#include <variant>

#include "Platform/ink/EraserTool.h"
#include "Platform/ink/InkingTool.h"
#include "Platform/ink/LassoTool.h"

namespace quillar::platform::ink {

using Tool = std::variant<InkingTool, LassoTool, EraserTool>;

}  // namespace quillar::platform::ink
