#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

void QuillarAnalytics::trackAnchorResolution(std::int64_t total, std::int64_t exact, std::int64_t stale,
                                             std::int64_t unresolved) {
    if (total < 1) return;
    trackSignal("Anchor.resolution", {{"total", countBucket(total)},
                                      {"exact", countBucket(exact)},
                                      {"stale", countBucket(stale)},
                                      {"unresolved", countBucket(unresolved)},
                                      {"exact_pct", std::to_string(exact * 100 / total)}});
}

}  // namespace quillar
