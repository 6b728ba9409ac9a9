#include "Quillar/annotations/document/AnnotationPersistSnapshot.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

std::string AnnotationPersistSnapshot::backupDocumentId(const std::optional<std::string>& ownBackupKey,
                                                        const std::optional<std::string>& zozuduItemKey,
                                                        const std::string& fileId) {
    if (ownBackupKey) return *ownBackupKey;
    if (auto key = trimmedNonEmpty(zozuduItemKey)) return *key;
    return "local-" + fileId;
}

AnnotationDocumentFile AnnotationPersistSnapshot::documentFile() const {
    AnnotationDocumentFile file;
    file.schemaVersion = AnnotationDocumentFile::currentSchemaVersion;
    file.fileId = fileId;
    file.updatedAt = updatedAt;
    file.annotations = annotations;
    file.changeLog = changeLog;
    file.suppressedRemoteAnnotationIDs = suppressedRemoteAnnotationIDs;
    file.supersededEmbeddedMarks = supersededEmbeddedMarks;
    return file;
}

std::int64_t AnnotationPersistSnapshot::liveAnnotationCount() const {
    return std::int64_t(
        std::count_if(annotations.begin(), annotations.end(), [](const TextAnnotation& a) { return a.isLive(); }));
}

}  // namespace quillar
