#pragma once
// The colour of a tag's dot in the library sidebar: a 64-bit hash of the tag's UTF-8 bytes picks one of ten
// palette colours, so a tag keeps its colour on every device and in every session.
#include <array>
#include <cstdint>
#include <string_view>

namespace quillar {

enum class SidebarTagColor { red, orange, yellow, green, blue, purple, pink, mint, cyan, indigo };

// The palette's names in its order ("red" … "indigo"), as the views look the colours up.
const std::array<std::string_view, 10>& sidebarTagColorNames();
std::string_view sidebarTagColorName(SidebarTagColor color);

// h = h × 31 + byte over the text's bytes from `seed`, wrapping modulo 2^64 and read as a signed number.
std::int64_t sidebarTagHash(std::int64_t seed, std::string_view text);
// The palette entry at |hash| mod 10; the one hash without a 64-bit magnitude (−2^63) has 2^63 as its magnitude,
// which gives cyan.
SidebarTagColor sidebarTagColor(std::string_view tag);
SidebarTagColor sidebarTagColorOfHash(std::int64_t hash);

}  // namespace quillar
