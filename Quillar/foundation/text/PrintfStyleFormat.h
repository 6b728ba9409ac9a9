#pragma once
// printf-style formatting of catalogue texts that checks every directive against its argument, so a translated
// text whose directives do not fit the arguments can never read past them or misread one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/FormatArgument.h"

namespace quillar {

// The formatted text, or none when a directive is unknown, asks for an argument that was not given, or does not
// fit the kind of its argument. Supports %%, positional arguments (%2$@), the flags -+ #0', width, precision and
// the length modifiers hh h l ll q z t j L. Real numbers use `decimalSeparator`. Unused arguments are allowed.
std::optional<std::string> formatPrintfStyle(std::string_view format, const std::vector<FormatArgument>& arguments,
                                             std::string_view decimalSeparator = ".");

}  // namespace quillar
