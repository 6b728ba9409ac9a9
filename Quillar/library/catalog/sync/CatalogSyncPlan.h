#pragma once
// The plan of one catalogue sync: a full refresh, or one since the last completed sync of a catalogue the model
// already holds. Every refresh reads the whole library either way; the plan decides whether a running refresh
// serves a new request and whether the periodic check for remote changes runs.
#include <optional>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct CatalogSyncPlan {
    std::optional<TimePoint> since;  // none: a full refresh

    static CatalogSyncPlan fetch(std::optional<TimePoint> since) { return CatalogSyncPlan{since}; }
    bool isFullRefresh() const { return !since; }

    // Whether a sync running with `running` also serves a request for `requested`: a full refresh serves every
    // request; a dated one serves any dated request but no full refresh.
    static bool covers(const CatalogSyncPlan& running, const CatalogSyncPlan& requested);

    bool operator==(const CatalogSyncPlan&) const = default;
};

}  // namespace quillar
