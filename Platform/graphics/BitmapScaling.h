#pragma once
// Resampling and cutting of bgrx8 bitmaps.
#include <optional>

#include "Platform/graphics/Bitmap.h"

namespace quillar::platform {

// The bitmap drawn into one of width × height pixels with good (area-averaging when shrinking) filtering. None for a
// bitmap that is not bgrx8 or is empty, a size outside 1 … Bitmap::maximumSide, or a surface that cannot be made.
std::optional<Bitmap> scaledBitmap(const Bitmap& source, int width, int height);
// The pixels x … x + width − 1, y … y + height − 1 of the bitmap; none unless that lies inside it and is not empty.
std::optional<Bitmap> croppedBitmap(const Bitmap& source, int x, int y, int width, int height);

}  // namespace quillar::platform
