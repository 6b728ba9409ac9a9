#pragma once
// What a drawn piece of a page is: which install of a document (generation), which page at which of its revisions
// (a hidden file annotation raises it), at which pixel scale, and which tile of the page's grid at that scale. A
// page's low-resolution image has scale 0 and tile (0, 0).
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace quillar {

struct PDFTileKey {
    std::uint64_t generation = 0;
    int pageIndex = 0;
    std::uint64_t pageRevision = 0;
    int scaleHundredths = 0;  // pixels per point × 100
    int column = 0;
    int row = 0;

    double scale() const { return scaleHundredths / 100.0; }
    // Pixels per point as a key: rounded to 0.01 (halves away from zero), at least 0.01.
    static int scaleKey(double scale) {
        if (!std::isfinite(scale) || scale <= 0) return 1;
        const double hundredths = std::round(scale * 100);
        return hundredths < 1 ? 1 : hundredths > 1e6 ? 1000000 : static_cast<int>(hundredths);
    }

    auto operator<=>(const PDFTileKey&) const = default;
    bool operator==(const PDFTileKey&) const = default;
};

struct PDFTileKeyHash {
    std::size_t operator()(const PDFTileKey& key) const {
        std::size_t h = std::hash<std::uint64_t>()(key.generation);
        const auto mix = [&h](std::uint64_t v) { h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(static_cast<std::uint64_t>(key.pageIndex));
        mix(key.pageRevision);
        mix(static_cast<std::uint64_t>(key.scaleHundredths));
        mix(static_cast<std::uint64_t>(key.column) << 32 | static_cast<std::uint32_t>(key.row));
        return h;
    }
};

}  // namespace quillar
