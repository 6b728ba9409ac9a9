#pragma once
// The outcome of copying a linked PDF: how its source was found and the source's byte size and modification time
// (milliseconds since 1970), which the file store keeps so that a refresh can tell whether the source changed.
#include <cstdint>
#include <optional>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

struct LinkedFileCopy {
    QuillarAnalytics::LinkedFileVia via = QuillarAnalytics::LinkedFileVia::manual;
    std::optional<std::int64_t> size;
    std::optional<std::int64_t> mtime;

    bool operator==(const LinkedFileCopy&) const = default;
};

}  // namespace quillar
