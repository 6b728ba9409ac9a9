#pragma once
// A Zozudu account signed in on this device.
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct ZozuduAccountRecord {
    std::string id;
    std::string displayName;
    std::optional<std::string> email;
    TimePoint addedAt;
    TimePoint lastUsedAt;

    bool operator==(const ZozuduAccountRecord&) const = default;
};

}  // namespace quillar
