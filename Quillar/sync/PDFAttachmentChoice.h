#pragma once
// The PDF attachment a user picked for a paper instead of the catalogue's own, with the facts needed to fetch it.
// JSON keys are the field names; absent fields are left out; `updatedAt` is seconds since 2001-01-01.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct PDFAttachmentChoice {
    std::string attachmentKey;
    std::optional<std::string> title;
    std::optional<std::string> fileName;
    std::optional<std::string> filehash;
    std::optional<std::string> linkMode;
    std::optional<std::string> path;
    std::optional<std::int64_t> mtime;
    std::optional<bool> inZFS;
    TimePoint updatedAt{};

    bool operator==(const PDFAttachmentChoice&) const = default;
};

}  // namespace quillar
