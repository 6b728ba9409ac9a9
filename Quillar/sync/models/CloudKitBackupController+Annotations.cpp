// Annotation backups handed over by the annotation documents: each written file is encoded off the main thread,
// one paper after another in the order of their writes, and kept as the paper's pending payload. The upload of
// pending payloads belongs to the backup service.
#include <thread>

#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/sync/QuillarCloudPendingBackupLedger.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

namespace {

// A mass-deletion breaker already holding the paper stops its backups until the user lets them resume.
bool breakerHolds(const std::string& fileId, const std::string& documentId) {
    for (const auto& hold : QuillarDataProtectionCenter::shared().holds())
        if (hold.kind == QuillarIntegrityHold::Kind::cloudBreaker &&
            (hold.fileId == fileId || hold.fileId == documentId))
            return true;
    return false;
}

}  // namespace

std::shared_ptr<TaskCompletion> CloudKitBackupController::encodeAnnotationBackup(
    QPointer<CloudKitBackupController> controller, std::shared_ptr<TaskCompletion> previous,
    AnnotationDocumentFile file, std::string fileId, std::string documentId, TimePoint updatedAt,
    std::int64_t liveAnnotationCount) {
    auto task = TaskCompletion::make();
    Executor executor = controller && controller->encodeExecutor_
                            ? controller->encodeExecutor_
                            : Executor([](std::function<void()> work) { std::thread(std::move(work)).detach(); });

    auto continueOnMain = [controller, task, fileId, documentId, updatedAt, liveAnnotationCount](
                              std::string json, std::optional<PDFFileStore::Meta> meta) {
        if (!controller) return task->finish();
        const auto trimmed = trimmedNonEmpty(documentId);
        if (!trimmed) return task->finish();
        QuillarCloudPendingBackupLedger::markPending(*trimmed, fileId, updatedAt);
        if (controller->quotaBlock_.isBlocked(Clock::shared().now())) return task->finish();
        if (breakerHolds(fileId, *trimmed)) return task->finish();
        auto waiting = controller->pendingPayloads_.find(*trimmed);
        if (waiting != controller->pendingPayloads_.end() && waiting->second.updatedAt > updatedAt)
            return task->finish();  // the payload already waiting is newer
        CloudKitAnnotationBackupPayload payload;
        payload.documentId = *trimmed;
        payload.fileId = fileId;
        if (meta) {
            payload.apiFilehash = meta->apiFilehash;
            payload.contentSha1 = meta->contentSha1;
        }
        payload.updatedAt = updatedAt;
        payload.annotationCount = liveAnnotationCount;
        payload.jsonData = std::move(json);
        controller->pendingPayloads_.insert_or_assign(*trimmed, std::move(payload));
        task->finish();
    };

    auto encode = [executor, task, file = std::move(file), fileId, continueOnMain = std::move(continueOnMain)](
                      std::exception_ptr) mutable {
        executor([task, file = std::move(file), fileId, continueOnMain = std::move(continueOnMain)]() mutable {
            std::string json;
            try {
                json = AnnotationSidecarCoder::encode(file);
            } catch (const std::exception&) {
                task->finishOnMainQueue();  // a file that does not encode is given up silently
                return;
            }
            std::optional<PDFFileStore::Meta> meta;
            try {
                meta = PDFFileStore::storedMeta(fileId);
            } catch (const std::exception&) {
            }
            MainQueue::shared().post([continueOnMain = std::move(continueOnMain), json = std::move(json),
                                      meta = std::move(meta)]() mutable { continueOnMain(std::move(json), meta); });
        });
    };
    if (previous) {
        previous->whenFinished(std::move(encode));
    } else {
        encode(nullptr);
    }
    return task;
}

void CloudKitBackupController::resetAnnotationBackupsForTesting() {
    annotationEncodeTask_.reset();
    pendingPayloads_.clear();
    encodeExecutor_ = nullptr;
}

}  // namespace quillar
