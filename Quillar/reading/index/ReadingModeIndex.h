#pragma once
// The reading index of one reading-mode layout. So far only its signature: what identifies the reading rows a
// placement of reading-mode ink was computed for, so that a placement made for other rows is not taken for current.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct ReadingModeIndex {
    struct DocumentSignature {
        std::optional<std::string> fileID;
        std::int64_t astBlockCount = 0;
        std::optional<TimePoint> astBuiltAt;
        std::int64_t readingBlockCount = 0;

        // Equal when all four fields are.
        bool operator==(const DocumentSignature&) const = default;
    };
};

}  // namespace quillar
