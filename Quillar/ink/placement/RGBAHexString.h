#pragma once
// The text form of an ink colour in layout-neutral ink and content keys: "#" and eight lower-case hexadecimal
// digits, red, green, blue and alpha, each component × 255 rounded (halves away from zero) and clamped to 0…255.
// A component that is not a number counts as 0.
#include <string>

#include "Platform/ink/Color.h"

namespace quillar {

std::string rgbaHexString(const platform::ink::Color& color);

}  // namespace quillar
