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

void QuillarAnalytics::trackAnchorsReanchored(std::int64_t moved, std::int64_t unresolved,
                                              const std::vector<AnchorResolutionConfidence>& confidences) {
    if (moved + unresolved < 1) return;
    std::int64_t exact = 0, fingerprint = 0, quote = 0;
    for (const auto confidence : confidences) {
        switch (confidence) {
            case AnchorResolutionConfidence::exactBlock: exact += 1; break;
            case AnchorResolutionConfidence::fingerprint: fingerprint += 1; break;
            case AnchorResolutionConfidence::quoteInSection:
            case AnchorResolutionConfidence::quoteInDocument: quote += 1; break;
        }
    }
    trackSignal("Anchor.reanchored", {{"moved", countBucket(moved)},
                                      {"unresolved", countBucket(unresolved)},
                                      {"exact", countBucket(exact)},
                                      {"fingerprint", countBucket(fingerprint)},
                                      {"quote", countBucket(quote)}});
}

}  // namespace quillar
