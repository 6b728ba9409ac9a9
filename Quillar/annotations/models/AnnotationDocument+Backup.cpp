// Handing a written sidecar to the cloud backup: the backup is recorded as owed first (so a backup held back by the
// quota block is not forgotten), then its encoding is queued behind the encodes before it.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

void AnnotationDocument::scheduleCloudBackup(const AnnotationDocumentFile& file, TimePoint updatedAt,
                                             const std::optional<std::string>& fileId,
                                             const std::optional<std::string>& backupDocumentId) {
    scheduleCloudBackup(file, updatedAt, fileId.value_or(fileId_), backupDocumentId.value_or(cloudBackupDocumentId()),
                        now());
}

void AnnotationDocument::scheduleCloudBackup(const AnnotationDocumentFile& file, TimePoint updatedAt,
                                             const std::string& fileId, const std::string& backupDocumentId,
                                             TimePoint now) {
    if (fileId.starts_with("sample")) return;
    // A damaged, refused or breaker-held paper is not backed up; a distrusted pull or a skewed clock does not stop it.
    for (const auto& hold : QuillarDataProtectionCenter::shared().holds()) {
        const bool stopsBackup = hold.stopsWrites() || hold.kind == QuillarIntegrityHold::Kind::cloudBreaker;
        if (stopsBackup && (hold.fileId == fileId || hold.fileId == backupDocumentId)) return;
    }
    auto& controller = CloudKitBackupController::shared();
    const auto documentId = trimmedNonEmpty(backupDocumentId);
    if (!documentId) return;
    QuillarCloudPendingBackupLedger::markPending(*documentId, fileId, updatedAt);
    if (controller.quotaBlock().isBlocked(now)) return;
    const std::int64_t liveCount = file.liveAnnotationCount();
    auto previous = controller.annotationEncodeTask();
    controller.setAnnotationEncodeTask(CloudKitBackupController::encodeAnnotationBackup(
        QPointer<CloudKitBackupController>(&controller), std::move(previous), file, fileId, backupDocumentId,
        updatedAt, liveCount));
}

}  // namespace quillar
