#pragma once
// The ink of one reading-mode bucket in the layout-neutral form, with what ties it to its text: the block it was
// written against, the bucket's coordinate space and anchor width as stored beside it, and its basis.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/ink/neutral/InkNeutralBasis.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/placement/InkNeutralStroke.h"

namespace quillar {

struct InkNeutralBucket {
    std::int64_t bucket = 0;
    std::optional<BlockInkIdentity> identity;  // in its exported form
    std::optional<std::string> space;           // raw name of the bucket's coordinate space
    std::optional<double> anchorWidth;
    std::optional<InkNeutralBasis> basis;
    std::vector<InkNeutralStroke> strokes;
};

bool operator==(const InkNeutralBucket& a, const InkNeutralBucket& b);

}  // namespace quillar
