#pragma once
// One stroke reading mode draws on a row: the stroke in row coordinates, the stroke as stored, its bucket and
// space, and the placement that put it there (none for a stroke drawn in its own row).
#include <cstdint>
#include <optional>

#include "Platform/ink/Stroke.h"
#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

struct ReadingInkDrawnStroke {
    platform::ink::Stroke stroke;
    platform::ink::Stroke stored;
    std::int64_t bucket = 0;
    std::optional<ReadingInkSpace> space;
    std::optional<InkPlacementResolver::Placement> placement;

    bool operator==(const ReadingInkDrawnStroke&) const = default;
};

}  // namespace quillar
