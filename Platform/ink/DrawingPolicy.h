#pragma once
// Which input may draw on an ink canvas; the raw values are the ones the canvas settings use.
#include <string_view>

namespace quillar::platform::ink {

enum class DrawingPolicy : int {
    anyInput = 1,
    pencilOnly = 2,
};

// "anyInput" or "pencilOnly", as diagnostics print it.
std::string_view name(DrawingPolicy policy);

}  // namespace quillar::platform::ink
