#pragma once
// Finds pictures in a drawn page, for pages whose content hides them (a scanned page is one image covering the page):
// areas of many strongly coloured pixels, and tall blocks of continuous dark ink, which text lines, separated by blank
// rows, never make. One pass over the pixels in integer arithmetic fills two cell grids; the rest works on cells.
#include "Platform/geometry/Rect.h"
#include "Quillar/reader/softdark/scanners/SoftDarkBitmapView.h"

#include <cstddef>
#include <vector>

namespace quillar {

class SoftDarkPDFRasterRegionScanner {
public:
    // Rectangles in the space of `pageRect`, the rectangle the bitmap shows (y up: the bitmap's last row lies at
    // pageRect's minY), at `scale` pixels per unit: the colour areas first, then the dark blocks. Empty for an
    // unusable bitmap or a scale that is not finite and positive.
    static std::vector<Rect> regions(const SoftDarkBitmapView& bitmap, const Rect& pageRect, double scale);

    static constexpr bool colourDetectorEnabled = true;
    static constexpr bool darkBlockDetectorEnabled = true;
    static constexpr std::size_t rectangleLimit = 256;  // per detector

    // The grid and run sizes in pixels at a scale, exposed so that they can be checked.
    struct Metrics {
        int cell = 4;          // g
        int minimumRun = 2;    // of coloured pixels
        int gapLimit = 1;      // D, in cell columns
        int minimumBand = 1;   // E, in cell columns
        int minimumBlock = 0;  // rows of a dark block before the median rule
    };
    static Metrics metrics(double scale, int width, int height);

    // Pixel classes (components 0…255).
    static bool isColoured(int red, int green, int blue);
    static bool isDark(int red, int green, int blue);
};

}  // namespace quillar
