#pragma once
// The progress of the sync that runs before the user leaves an account (switching, removing, signing out).
#include <string>

namespace quillar {

struct AccountLeaveSyncState {
    std::string action;    // what the user is doing, e.g. "switch", "remove", "signOut"
    std::string phase;     // the step under way
    double progress = 0;   // 0 … 1
    std::string detail;    // shown under the progress
    bool operator==(const AccountLeaveSyncState&) const = default;
};

}  // namespace quillar
