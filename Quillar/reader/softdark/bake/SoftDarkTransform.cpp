#include "Quillar/reader/softdark/bake/SoftDarkTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillar {

namespace {

std::array<std::uint8_t, 256> makeTable(double (*channel)(double)) {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        double value = std::clamp(channel(c / 255.0), 0.0, 1.0);
        table[c] = static_cast<std::uint8_t>(std::lround(value * 255));
    }
    return table;
}

// Invert, compress into the span between paper and ink, lift by the paper level (never past white).
double darkChannel(double c) {
    constexpr double span = SoftDarkTransform::inkLevel - SoftDarkTransform::paperLevel;
    double value = 1 - c;
    if (span > 0) {
        if (span < 1) value *= span;
        value = std::min(1.0, value + SoftDarkTransform::paperLevel);
    }
    return value;
}

double keptChannel(double c) { return c * SoftDarkTransform::keptDimming; }

void mapColourBytes(std::uint8_t* pixels, int count, const std::array<std::uint8_t, 256>& table) {
    for (int x = 0; x < count; ++x, pixels += 4) {
        pixels[0] = table[pixels[0]];
        pixels[1] = table[pixels[1]];
        pixels[2] = table[pixels[2]];
    }
}

}  // namespace

const std::array<std::uint8_t, 256>& SoftDarkTransform::darkTable() {
    static const auto table = makeTable(darkChannel);
    return table;
}

const std::array<std::uint8_t, 256>& SoftDarkTransform::keptTable() {
    static const auto table = makeTable(keptChannel);
    return table;
}

double SoftDarkTransform::clampedPixels(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, -1e12, 1e12);
}

std::optional<SoftDarkTransform::PixelRect> SoftDarkTransform::pixelRect(const Rect& rect, int width, int height) {
    if (rect.isNull() || width <= 0 || height <= 0) return std::nullopt;
    auto column = [width](double v) {
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(width)));
    };
    auto row = [height](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(height))); };
    PixelRect pixels{column(std::floor(clampedPixels(rect.minX()))), row(std::floor(clampedPixels(rect.minY()))),
                     column(std::ceil(clampedPixels(rect.maxX()))), row(std::ceil(clampedPixels(rect.maxY())))};
    if (pixels.x1 <= pixels.x0 || pixels.y1 <= pixels.y0) return std::nullopt;
    return pixels;
}

void SoftDarkTransform::apply(const SoftDarkMutableBitmapView& bitmap, const std::vector<PixelRect>& kept) {
    if (!bitmap.isUsable()) return;
    // The kept pixels as they were drawn, rectangle by rectangle (overlaps are copied twice, from the same source).
    std::vector<std::vector<std::uint8_t>> snapshots;
    std::vector<PixelRect> clipped;
    for (const PixelRect& k : kept) {
        PixelRect r{std::max(k.x0, 0), std::max(k.y0, 0), std::min(k.x1, bitmap.width), std::min(k.y1, bitmap.height)};
        if (r.x1 <= r.x0 || r.y1 <= r.y0) continue;
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(r.x1 - r.x0);
        std::vector<std::uint8_t> copy(rowBytes * static_cast<std::size_t>(r.y1 - r.y0));
        for (int y = r.y0; y < r.y1; ++y)
            std::memcpy(copy.data() + rowBytes * (y - r.y0), bitmap.row(y) + 4 * static_cast<std::size_t>(r.x0), rowBytes);
        snapshots.push_back(std::move(copy));
        clipped.push_back(r);
    }

    const auto& dark = darkTable();
    for (int y = 0; y < bitmap.height; ++y) mapColourBytes(bitmap.row(y), bitmap.width, dark);

    const auto& dim = keptTable();
    for (std::size_t i = 0; i < clipped.size(); ++i) {
        const PixelRect& r = clipped[i];
        const std::size_t rowBytes = 4 * static_cast<std::size_t>(r.x1 - r.x0);
        for (int y = r.y0; y < r.y1; ++y) {
            std::uint8_t* target = bitmap.row(y) + 4 * static_cast<std::size_t>(r.x0);
            std::memcpy(target, snapshots[i].data() + rowBytes * (y - r.y0), rowBytes);
            mapColourBytes(target, r.x1 - r.x0, dim);
        }
    }
}

bool SoftDarkTransform::isBlank(const SoftDarkBitmapView& bitmap) {
    if (!bitmap.isUsable()) return false;
    const int columnStep = bitmap.width <= 512 ? 1 : bitmap.width / 512;
    const int rowStep = bitmap.height <= 512 ? 1 : bitmap.height / 512;
    int marked = 0;
    for (int y = 0; y < bitmap.height; y += rowStep) {
        const std::uint8_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width; x += columnStep) {
            const std::uint8_t* p = row + 4 * static_cast<std::size_t>(x);
            if (p[0] > 249 && p[1] > 249 && p[2] > 249) continue;
            if (++marked > 8) return false;
        }
    }
    return true;
}

}  // namespace quillar
