#pragma once
// One device's reading progress of a paper as it travels in the neutral ink document (the star does not travel),
// and how two devices' states become one.
#include <cstdint>
#include <optional>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct InkNeutralReadingState {
    std::int64_t pageCount = 0;  // 0 reads as an unknown count when merging
    std::vector<std::int64_t> visitedPages;
    std::optional<std::int64_t> lastPageIndex;
    std::optional<TimePoint> lastOpenedAt;
    std::optional<TimePoint> markedReadAt;
    std::optional<TimePoint> resetAt;
    TimePoint updatedAt;

    // The later reset wins whole. Otherwise the later update leads (then more pages, then as many visited pages or
    // more, this one first); visits and last page join only when the counts agree or the leader's is unknown; open,
    // read and update dates take the later of both.
    InkNeutralReadingState merged(const InkNeutralReadingState& other) const;
};

bool operator==(const InkNeutralReadingState& a, const InkNeutralReadingState& b);

}  // namespace quillar
