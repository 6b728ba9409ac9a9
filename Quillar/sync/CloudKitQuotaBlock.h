#pragma once
// The cloud backup's persisted quota block: once the backup space ran out, uploads wait until a write goes through
// again, except one probe an hour. Kept in the user defaults so that a restart does not hammer a full account.
#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class CloudKitQuotaBlock {
public:
    static constexpr const char* blockedKey = "lexomir.cloudkit.quota.blocked";
    static constexpr const char* lastAttemptAtKey = "lexomir.cloudkit.quota.lastAttemptAt";  // seconds since 1970
    static constexpr double probeIntervalSeconds = 3600;

    // Over the given defaults (the standard ones when none).
    explicit CloudKitQuotaBlock(platform::Defaults* defaults = nullptr) : defaults_(defaults) {}

    // True only while the block flag is set and the last attempt lies less than an hour back and not in the future.
    // Writes nothing.
    bool isBlocked(TimePoint now) const;

private:
    platform::Defaults& defaults() const { return defaults_ ? *defaults_ : platform::Defaults::standard(); }
    platform::Defaults* defaults_;
};

}  // namespace quillar
