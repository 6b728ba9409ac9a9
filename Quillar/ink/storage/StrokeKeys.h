#pragma once
// Stroke keys: a short fingerprint of how a stroke looks (where it lies, how many points it has, its colour), coarse
// enough that a stroke keeps its key after it was stored and read back. Stored sidecars map stroke keys to stroke
// ids, so the key of a stroke must never change. Beside them, two drawing functions that the page canvases and the
// reading crops use. All functions are pure.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "Platform/ink/Drawing.h"

namespace quillar {

// Colour components quantised to 0, a multiple of 16 from 16 to 240, or 255.
struct StrokeColorComponents {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const StrokeColorComponents&) const = default;
};

// Each of red, green and blue (alpha is not used) times 255, rounded half away from zero; below 16 gives 0,
// otherwise the multiple of 16 at or below it, or 255 from 256 on.
StrokeColorComponents strokeColorComponents(const platform::ink::Color& color);

// FNV-1a over the render bounds' rounded origin x, origin y, width and height, the point count and the three
// colour components, each as eight little-endian bytes; lower-case hexadecimal without leading zeros. A stroke
// without render bounds (no points, or a mask that leaves nothing) feeds 0 for all four bounds.
std::string strokeKey(const platform::ink::Stroke& stroke);

// The key of every stroke, in stroke order. They equal the keys of the drawing read back from its bytes: a drawing
// holds its values at the precision its bytes store.
std::vector<std::string> strokeKeys(const platform::ink::Drawing& drawing);

// Whether `second` is contained in `first` as a multiset (each occurrence in `second` takes one in `first`).
bool containsAllStrokeKeys(const std::vector<std::string>& first, const std::vector<std::string>& second);

// The drawing itself when every stroke has the identity transform; otherwise every stroke baked.
platform::ink::Drawing bakeStrokeTransforms(const platform::ink::Drawing& drawing);

// The stroke with its transform moved into its points and mask: locations mapped by the transform, azimuths turned
// by its rotation, every other point attribute kept (sizes are not scaled), the identity transform. A stroke whose
// baked points or mask would leave the drawing limits is returned unchanged.
platform::ink::Stroke bakeStrokeTransform(const platform::ink::Stroke& stroke);

// Whether region i comes before region j: the higher top edge (maximum y) first, then the larger left edge
// (minimum x), then the larger index. Both indices must be valid positions in `regions`.
bool regionPrecedes(std::size_t i, std::size_t j, std::span<const Rect> regions);

}  // namespace quillar
