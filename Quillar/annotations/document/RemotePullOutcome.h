#pragma once
// What merging one remote pull into a paper's annotations did: how many annotations it took from the remote side,
// how many conflicts it marked, why it did not trust the pull to delete anything, and whether the remote clock ran
// ahead.
#include <cstdint>
#include <optional>

#include "Quillar/annotations/document/RemotePullDistrust.h"

namespace quillar {

struct RemotePullOutcome {
    std::int64_t applied = 0;  // local annotations created, replaced, tombstoned or brought back
    std::int64_t conflicts = 0;
    std::optional<RemotePullDistrust> distrust;
    bool clockSkew = false;  // a remote time lay more than 300 seconds ahead of the local clock

    bool operator==(const RemotePullOutcome&) const = default;
};

}  // namespace quillar
