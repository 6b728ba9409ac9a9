#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

// The pieces of a text between white-space characters (a character whose first scalar has the White_Space
// property, line breaks included), empty pieces left out, in order.
std::vector<std::u16string> whitespaceSeparatedWords(std::u16string_view text);

}  // namespace quillar
