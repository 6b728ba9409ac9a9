#pragma once
// The outcome of one re-anchoring after the paper's content changed: how many annotations moved, how many the
// plan could not place, and when the run ended.
#include <cstdint>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct ReanchorSummary {
    std::int64_t moved = 0;
    std::int64_t unresolved = 0;
    TimePoint at;

    bool operator==(const ReanchorSummary&) const = default;
};

}  // namespace quillar
