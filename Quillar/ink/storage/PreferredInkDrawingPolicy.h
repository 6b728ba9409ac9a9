#pragma once
// The one decision which input may draw on every ink canvas, so that all canvases behave alike. The desktop has no
// pencil-only preference of its own, so every input draws, as on any computer without a tablet setting.
#include "Platform/ink/DrawingPolicy.h"

namespace quillar {

platform::ink::DrawingPolicy preferredInkDrawingPolicy();

}  // namespace quillar
