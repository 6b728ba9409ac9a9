#pragma once
// An image in memory: rows from the top, pixels packed with no padding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillar::platform {

struct Bitmap {
    enum class Format : std::uint8_t {
        grey8,  // one byte a pixel, 0 black, 255 white
        rgb8,   // three bytes a pixel: red, green, blue
        // Four bytes a pixel: blue, green, red and one unused: cairo's RGB24 and QImage::Format_RGB32 on a
        // little-endian machine, so that a drawn page reaches the screen without a copy. Read channels by name.
        bgrx8,
    };

    Format format = Format::grey8;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // height rows of bytesPerRow() bytes

    // The largest side any bitmap of the system has.
    static constexpr int maximumSide = 32767;

    // A side of `length` pixels, rounded to the nearest whole pixel (halves away from zero), worked out in double so
    // that lengths taken from a file cannot overflow: none when the length is not finite or the side comes out at 0
    // or less or above maximumSide.
    static std::optional<int> side(double length) {
        if (!std::isfinite(length)) return std::nullopt;
        double rounded = std::round(length);
        if (rounded <= 0 || rounded > maximumSide) return std::nullopt;
        return static_cast<int>(rounded);
    }

    static constexpr std::size_t bytesPerPixel(Format format) {
        switch (format) {
        case Format::grey8: return 1;
        case Format::rgb8: return 3;
        case Format::bgrx8: return 4;
        }
        return 1;
    }
    std::size_t bytesPerPixel() const { return bytesPerPixel(format); }
    std::size_t bytesPerRow() const { return static_cast<std::size_t>(width) * bytesPerPixel(); }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * bytesPerRow(); }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * bytesPerRow(); }
};

}  // namespace quillar::platform
