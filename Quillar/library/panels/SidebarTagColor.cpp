#include "Quillar/library/panels/SidebarTagColor.h"

namespace quillar {

const std::array<std::string_view, 10>& sidebarTagColorNames() {
    static constexpr std::array<std::string_view, 10> names = {"red",    "orange", "yellow", "green", "blue",
                                                               "purple", "pink",   "mint",   "cyan",  "indigo"};
    return names;
}

std::string_view sidebarTagColorName(SidebarTagColor color) {
    return sidebarTagColorNames()[static_cast<std::size_t>(color)];
}

// Unsigned arithmetic wraps by definition; converting the result to a signed number is defined since C++20.
std::int64_t sidebarTagHash(std::int64_t seed, std::string_view text) {
    auto h = static_cast<std::uint64_t>(seed);
    for (unsigned char byte : text) h = h * 31u + byte;
    return static_cast<std::int64_t>(h);
}

SidebarTagColor sidebarTagColorOfHash(std::int64_t hash) {
    const auto bits = static_cast<std::uint64_t>(hash);
    const std::uint64_t magnitude = hash < 0 ? 0u - bits : bits;
    return static_cast<SidebarTagColor>(magnitude % 10u);
}

SidebarTagColor sidebarTagColor(std::string_view tag) { return sidebarTagColorOfHash(sidebarTagHash(0, tag)); }

}  // namespace quillar
