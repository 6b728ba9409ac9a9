#pragma once
// A bitmap in the bake's format seen in place: four bytes a pixel, blue, green, red and one unused (cairo's RGB24 on
// a little-endian machine, Bitmap::Format::bgrx8), rows from the top, `stride` bytes apart.
#include "Platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

namespace quillar {

template <typename Byte>
struct SoftDarkBitmapViewOf {
    Byte* data = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;

    static constexpr int blue = 0, green = 1, red = 2;

    Byte* row(int y) const { return data + static_cast<std::size_t>(y) * stride; }
    bool isUsable() const { return data && width > 0 && height > 0 && stride >= 4 * static_cast<std::size_t>(width); }
};

using SoftDarkBitmapView = SoftDarkBitmapViewOf<const std::uint8_t>;
using SoftDarkMutableBitmapView = SoftDarkBitmapViewOf<std::uint8_t>;

// Views of a bgrx8 bitmap (an empty view for any other format).
inline SoftDarkBitmapView softDarkView(const platform::Bitmap& bitmap) {
    if (bitmap.format != platform::Bitmap::Format::bgrx8) return {};
    return {bitmap.pixels.data(), bitmap.bytesPerRow(), bitmap.width, bitmap.height};
}
inline SoftDarkMutableBitmapView softDarkMutableView(platform::Bitmap& bitmap) {
    if (bitmap.format != platform::Bitmap::Format::bgrx8) return {};
    return {bitmap.pixels.data(), bitmap.bytesPerRow(), bitmap.width, bitmap.height};
}

}  // namespace quillar
