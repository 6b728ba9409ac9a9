#pragma once
// A fixed-height page of reading blocks, as the reading-mode diagnostics report groups them.
#include <cstdint>
#include <vector>

#include "Quillar/reading/layout/ReadingBlock.h"

namespace quillar {

struct ReadingPage {
    std::int64_t pageNumber = 1;  // counted from 1
    std::vector<ReadingBlock> blocks;
    bool operator==(const ReadingPage&) const = default;
};

}  // namespace quillar
