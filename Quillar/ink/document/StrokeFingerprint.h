#pragma once
// How the page ink document recognises a stroke the user undid (undoneStrokesByPage), so that a canvas that still
// shows it cannot bring it back: where the stroke lies, rounded to whole points, how many points it has and its
// quantised colour. Two strokes with the same rounded bounds, point count and colour have one fingerprint even when
// their points differ.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "Platform/ink/Stroke.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"

namespace quillar {

struct StrokeFingerprint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t sampleCount = 0;
    TextAnnotationRGBColor color;  // strokeColorComponents of the stroke's ink

    bool operator==(const StrokeFingerprint&) const = default;
};

std::size_t hashValue(const StrokeFingerprint& fingerprint);

// The render bounds' origin and size rounded half away from zero (a stroke without bounds gives zeros, as its
// stroke key does), the number of control points and the quantised colour. None for bounds that are not finite or
// do not fit 64 bits, which the drawing limits rule out: such a stroke is matched by nothing.
std::optional<StrokeFingerprint> strokeFingerprint(const platform::ink::Stroke& stroke);

}  // namespace quillar

template <>
struct std::hash<quillar::StrokeFingerprint> {
    std::size_t operator()(const quillar::StrokeFingerprint& value) const { return quillar::hashValue(value); }
};
