#pragma once
// The dark transform of a baked page: every colour channel c (0…1) becomes paper + (ink − paper) × (1 − c), so white
// paper turns to dark grey 0.12 and black ink to light grey 0.86, colours inverted channel by channel. The areas kept
// in their own colours get their pixels from before the transform back, dimmed to 85 %. Both steps are one 256-entry
// table each over the three colour bytes of a pixel (the fourth byte of the bake format is unused).
#include "Platform/geometry/Rect.h"
#include "Quillar/reader/softdark/scanners/SoftDarkBitmapView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillar {

class SoftDarkTransform {
public:
    static constexpr double inkLevel = 0.86;    // what black ink becomes
    static constexpr double paperLevel = 0.12;  // what white paper becomes
    static constexpr double keptDimming = 0.85;

    // A channel byte after the transform, and a kept channel byte.
    static const std::array<std::uint8_t, 256>& darkTable();
    static const std::array<std::uint8_t, 256>& keptTable();

    // Whole pixels of a bitmap, [x0, x1) × [y0, y1), rows from the top.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const PixelRect&) const = default;
    };
    // The pixels a rectangle in pixel coordinates (y down) touches: the origin rounded down, the far edge up, clamped
    // to the bitmap; coordinates are brought into ±1e12 (NaN counts as 0) before they become integers. None when no
    // pixel is left.
    static std::optional<PixelRect> pixelRect(const Rect& rect, int width, int height);

    // A length in pixels made safe to round into an integer: NaN gives 0, and ±1e12 bound it.
    static double clampedPixels(double value);

    // The transform over the whole bitmap, with `kept` given back their pixels from before it, dimmed. The pixels of
    // kept areas are copied aside only when there are any.
    static void apply(const SoftDarkMutableBitmapView& bitmap, const std::vector<PixelRect>& kept);

    // Whether a drawn bitmap is (nearly) all white: at most 8 of about 512 × 512 samples (every column step-th pixel
    // of every row step-th row) have a colour byte at 249 or below. An unusable bitmap is not blank.
    static bool isBlank(const SoftDarkBitmapView& bitmap);
};

}  // namespace quillar
