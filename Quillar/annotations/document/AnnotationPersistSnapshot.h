#pragma once
// What one write of a paper's annotations carries: an immutable copy of the document taken on the main thread,
// with where it goes (the paper's PDF, the backup document id its mirror and cloud backup are filed under).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationDocumentFile.h"

namespace quillar {

struct AnnotationPersistSnapshot {
    std::string fileId;
    std::optional<std::filesystem::path> pdfURL;
    std::string cloudBackupDocumentId;
    TimePoint updatedAt;
    std::vector<TextAnnotation> annotations;  // tombstones included, in document order
    std::vector<AnnotationHistoryEntry> changeLog;  // newest first
    std::vector<std::string> suppressedRemoteAnnotationIDs;  // ascending
    std::vector<std::string> supersededEmbeddedMarks;        // ascending

    // The backup document id of a paper: its own backup key when set, else its library item key trimmed when not
    // empty, else "local-" and the file id.
    static std::string backupDocumentId(const std::optional<std::string>& ownBackupKey,
                                        const std::optional<std::string>& zozuduItemKey, const std::string& fileId);

    // The sidecar file of version 1 this snapshot writes (the PDF and the backup id are not stored in it).
    AnnotationDocumentFile documentFile() const;
    // Annotations neither tombstoned nor pending deletion.
    std::int64_t liveAnnotationCount() const;
};

}  // namespace quillar
