#pragma once
// An ink page downloaded from the cloud backup.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

struct RemoteInkPage {
    std::int64_t pageIndex = 0;
    std::string drawingData;
    TimePoint updatedAt{};
    std::optional<ReadingInkSpace> readingSpace;
    std::optional<std::vector<std::string>> strokeIds;  // in stroke order
    bool operator==(const RemoteInkPage&) const = default;
};

}  // namespace quillar
