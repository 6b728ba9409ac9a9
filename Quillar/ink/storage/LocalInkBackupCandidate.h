#pragma once
// An ink package worth backing up, described from its manifest alone (no page file is read or decoded): which pages
// hold ink, when each was written, and the reading attributes the backup carries with them. The cloud backup finds
// what to upload through these, and the handwriting index which pages to recognise (InkStore+Discovery.cpp).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

struct LocalInkBackupCandidate {
    std::string fileId;      // the manifest's when it is a safe, non-empty file name, else the one found on disk
    std::string documentId;  // the manifest's trimmed, else "local-" and the file id
    std::filesystem::path packageURL;
    // Pages with ink: a manifest page, not tombstoned, whose key is a number and whose page file exists. Ascending.
    std::vector<std::int64_t> pageIndices;
    std::map<std::int64_t, TimePoint> pageUpdatedAt;
    std::map<std::int64_t, std::string> readingSpaces;  // raw ReadingInkSpace text, as the manifest holds it
    std::map<std::int64_t, InkSidecar::StrokeIDMap> strokeIDs;
    std::map<std::int64_t, BlockInkIdentity> blockIdentities;
    // From each counted page's reading basis: its identity's page and block id, else the basis's own.
    std::map<std::int64_t, std::int64_t> basisPages;
    std::map<std::int64_t, std::string> basisBlockIDs;
    std::optional<std::filesystem::path> pdfURL;

    bool operator==(const LocalInkBackupCandidate&) const = default;
};

}  // namespace quillar
