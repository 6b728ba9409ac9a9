#pragma once
// What a drawn piece of a page is: which install of a document (generation), which page at which of its revisions
// (a hidden file annotation raises it), at which pixel scale, and which tile of the page's grid at that scale. A
// page's low-resolution image has scale 0 and tile (0, 0).
//
// Scales are kept to 1/10000 of a pixel per point. Tiles are shown pixel for pixel when drawn at the screen's scale,
// and a coarser step (a hundredth) leaves the drawing up to 1 % off the screen: sampled one to one, a pixel row would
// then drop out every few hundred pixels, cutting through glyphs. A ten-thousandth stays under a tenth of a pixel
// across a tile.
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
    int scaleUnits = 0;  // pixels per point × scaleUnitsPerPixel
    int column = 0;
    int row = 0;

    static constexpr int scaleUnitsPerPixel = 10000;
    double scale() const { return scaleOf(scaleUnits); }
    // Pixels per point as a key: rounded to 1/scaleUnitsPerPixel (halves away from zero), at least one unit and at
    // most 1000 pixels per point.
    static int scaleKey(double scale) {
        if (!std::isfinite(scale) || scale <= 0) return 1;
        const double units = std::round(scale * scaleUnitsPerPixel);
        return units < 1 ? 1 : units > 1000.0 * scaleUnitsPerPixel ? 1000 * scaleUnitsPerPixel : static_cast<int>(units);
    }
    static double scaleOf(int key) { return double(key) / scaleUnitsPerPixel; }

    auto operator<=>(const PDFTileKey&) const = default;
    bool operator==(const PDFTileKey&) const = default;

    struct Hash {
        std::size_t operator()(const PDFTileKey& key) const {
            std::size_t h = std::hash<std::uint64_t>()(key.generation);
            const auto mix = [&h](std::uint64_t v) {
                h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            };
            mix(static_cast<std::uint64_t>(key.pageIndex));
            mix(key.pageRevision);
            mix(static_cast<std::uint64_t>(key.scaleUnits));
            mix(static_cast<std::uint64_t>(key.column) << 32 | static_cast<std::uint32_t>(key.row));
            return h;
        }
    };
};

}  // namespace quillar
