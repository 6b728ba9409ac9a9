#include "Quillar/reading/ReadingInkSpace.h"

#include <array>

namespace quillar {

namespace {

constexpr std::array<std::string_view, 3> rawValues{"row", "text2", "text3"};

// Text-space strokes move their first point this far right per anchored character band.
constexpr double offsetSpaceBandWidth = 3000;

}  // namespace

std::string_view rawValue(ReadingInkSpace space) { return rawValues[static_cast<std::size_t>(space)]; }

std::optional<ReadingInkSpace> enumFromRawValue(std::type_identity<ReadingInkSpace>, std::string_view raw) {
    for (std::size_t i = 0; i < rawValues.size(); ++i)
        if (rawValues[i] == raw) return static_cast<ReadingInkSpace>(i);
    return std::nullopt;
}

bool drawingHasOffsetSpaceStrokes(const platform::ink::Drawing& drawing) {
    for (const auto& stroke : drawing.strokes()) {
        const auto& path = stroke.path();
        if (path.size() > 1 && path.points().front().location.x >= offsetSpaceBandWidth) return true;
    }
    return false;
}

}  // namespace quillar
