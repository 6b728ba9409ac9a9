#pragma once
// An image in memory: rows from the top, pixels packed with no padding.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillar::platform {

struct Bitmap {
    enum class Format : std::uint8_t {
        grey8,  // one byte a pixel, 0 black, 255 white
        rgb8,   // three bytes a pixel: red, green, blue
    };

    Format format = Format::grey8;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // height rows of bytesPerRow() bytes

    // The largest side any bitmap of the system has.
    static constexpr int maximumSide = 32767;

    std::size_t bytesPerPixel() const { return format == Format::grey8 ? 1 : 3; }
    std::size_t bytesPerRow() const { return static_cast<std::size_t>(width) * bytesPerPixel(); }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * bytesPerRow(); }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * bytesPerRow(); }
};

}  // namespace quillar::platform
