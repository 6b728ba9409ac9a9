#pragma once
// One paper's annotation file ready for upload to the cloud backup: the encoded sidecar with what identifies its
// paper and when it changed. Lives only in the backup controller's pending payloads.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct CloudKitAnnotationBackupPayload {
    std::string documentId;  // the paper's backup document id, never empty
    std::string fileId;
    std::optional<std::string> apiFilehash;  // from the PDF's meta record; none without a readable one
    std::optional<std::string> contentSha1;  // likewise
    TimePoint updatedAt;                     // of the change the payload carries
    std::int64_t annotationCount = 0;        // live annotations
    std::string jsonData;                    // the sidecar bytes, as the store writes them
};

}  // namespace quillar
