#include "Quillar/sync/CloudKitQuotaBlock.h"

#include <chrono>

namespace quillar {

bool CloudKitQuotaBlock::isBlocked(TimePoint now) const {
    const platform::Defaults& store = defaults();
    if (!store.boolForKey(blockedKey)) return false;
    const double lastAttempt = store.doubleForKey(lastAttemptAtKey);
    if (lastAttempt == 0) return false;  // no attempt recorded
    const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const double elapsed = nowSeconds - lastAttempt;
    return elapsed >= 0 && elapsed < probeIntervalSeconds;
}

}  // namespace quillar
