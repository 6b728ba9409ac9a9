#pragma once
// The attributes of a reading-ink bucket that the page ink document last saw together (lastKnownAttributes): a later
// write that knows only one of them does not lose the others.
#include <optional>

#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

struct BucketAttributes {
    std::optional<BlockInkIdentity> identity;  // the block the bucket's ink was written against
    std::optional<ReadingInkSpace> space;      // the coordinate space of its strokes
    std::optional<double> anchorWidth;         // the width of the row the ink is anchored to

    bool operator==(const BucketAttributes&) const = default;
};

}  // namespace quillar
