#pragma once
// Reading the colour text of neutral strokes back: "#rrggbbaa" or "#rrggbb" (opaque), either case, the "#" and
// surrounding spaces and tabs optional; each component divided by 255.
#include <optional>
#include <string_view>

#include "Platform/ink/Color.h"

namespace quillar {

std::optional<platform::ink::Color> fromRGBAHex(std::string_view text);

}  // namespace quillar
