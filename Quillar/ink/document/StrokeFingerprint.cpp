#include "Quillar/ink/document/StrokeFingerprint.h"

#include <cmath>

#include "Quillar/foundation/records/Hasher.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

namespace {

std::optional<std::int64_t> rounded(double value) {
    if (!(std::fabs(value) < 9.2e18)) return std::nullopt;
    return std::llround(value);
}

}  // namespace

std::size_t hashValue(const StrokeFingerprint& f) {
    Hasher hasher;
    for (std::int64_t value : {f.x, f.y, f.width, f.height, f.sampleCount, f.color.r, f.color.g, f.color.b})
        hasher.combine(std::uint64_t(value));
    return hasher.finalize();
}

std::optional<StrokeFingerprint> strokeFingerprint(const platform::ink::Stroke& stroke) {
    StrokeFingerprint fingerprint;
    if (const Rect& bounds = stroke.renderBounds(); !bounds.isNull()) {
        auto x = rounded(bounds.origin.x), y = rounded(bounds.origin.y);
        auto width = rounded(bounds.width()), height = rounded(bounds.height());
        if (!x || !y || !width || !height) return std::nullopt;
        fingerprint.x = *x;
        fingerprint.y = *y;
        fingerprint.width = *width;
        fingerprint.height = *height;
    }
    fingerprint.sampleCount = std::int64_t(stroke.path().size());
    const auto colour = strokeColorComponents(stroke.ink().color);
    fingerprint.color = {colour.red, colour.green, colour.blue};
    return fingerprint;
}

}  // namespace quillar
