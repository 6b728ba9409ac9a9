#pragma once
// One ink page handed to the cloud backup for upload: the page's drawing by its file in the paper's ink package
// (no copy made) or, when the page has no file yet, by its bytes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct CloudKitInkPageBackupPayload {
    std::string documentId;
    std::string fileId;
    std::int64_t pageIndex = 0;  // a PDF page, or a reading-ink bucket
    TimePoint updatedAt{};
    std::optional<std::filesystem::path> drawingFileURL;
    std::optional<std::string> drawingData;  // only without a file
    std::int64_t byteCount = 0;
    std::optional<std::string> readingSpace;                           // "row", "text2", "text3"
    std::optional<std::map<std::string, std::string>> strokeIDsByFingerprint;  // stroke key → stroke id
    bool operator==(const CloudKitInkPageBackupPayload&) const = default;
};

}  // namespace quillar
