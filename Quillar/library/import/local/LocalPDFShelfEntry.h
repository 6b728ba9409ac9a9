#pragma once
// One local PDF on the shelf of PDFs opened from outside the library; its file id is its identity.
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct LocalPDFShelfEntry {
    std::string fileId;
    std::string title;
    TimePoint addedAt{};
    TimePoint lastOpenedAt{};

    const std::string& id() const { return fileId; }
    bool operator==(const LocalPDFShelfEntry&) const = default;
};

}  // namespace quillar
