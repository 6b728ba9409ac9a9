// Writing the document: an immutable snapshot taken on the main thread, the write guard and the sidecar write with
// its mirror in one turn of the store queue, then the library index, the persist error and the cloud backup. What
// follows a write that reached the disk happens also when the document was closed meanwhile.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/app/QuillarDataProtectionCenter.h"
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

namespace {

bool isSampleFileId(const std::string& fileId) { return fileId.starts_with("sample"); }

std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& known) {
        return known.localizedDescription();
    } catch (const std::exception& other) {
        return other.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

std::string AnnotationDocument::cloudBackupDocumentId() const {
    return AnnotationPersistSnapshot::backupDocumentId(ownBackupKey_, zozuduItemKey_, fileId_);
}

void AnnotationDocument::persist(PersistCompletion done) {
    if (isHydrating_) {  // nothing is written while a load fills the document
        if (done) done(false);
        return;
    }
    if (isSampleFileId(fileId_)) {
        if (done) done(true);
        return;
    }
    writeSnapshot(makePersistSnapshot(), std::move(done));
}

AnnotationPersistSnapshot AnnotationDocument::makePersistSnapshot() const {
    AnnotationPersistSnapshot snapshot;
    snapshot.fileId = fileId_;
    snapshot.pdfURL = pdfURL_;
    snapshot.cloudBackupDocumentId = cloudBackupDocumentId();
    snapshot.updatedAt = now();
    snapshot.annotations = annotations_;
    snapshot.changeLog = changeLog_;
    // Sets iterate in ascending order: an unchanged document encodes to the same bytes.
    snapshot.suppressedRemoteAnnotationIDs = {suppressedRemoteIDs_.begin(), suppressedRemoteIDs_.end()};
    snapshot.supersededEmbeddedMarks = {supersededEmbeddedMarks_.begin(), supersededEmbeddedMarks_.end()};
    return snapshot;
}

void AnnotationDocument::writeSnapshot(const AnnotationPersistSnapshot& snapshot, PersistCompletion done) {
    if (!done) done = [](bool) {};
    if (isSampleFileId(snapshot.fileId)) return done(true);
    // A paper whose sidecar failed to load, or whose last write was refused, is not written until the hold goes.
    if (QuillarDataProtectionCenter::shared().isHeld(snapshot.fileId)) return done(false);

    auto shared = std::make_shared<const AnnotationPersistSnapshot>(snapshot);
    storeExecutor_([self = QPointer<AnnotationDocument>(this), store = store_, shared, done = std::move(done),
                    detached = detachedExecutor_, index = replaceAnnotations_]() mutable {
        Outcome<std::optional<WriteRefusal>> outcome;
        try {
            // The guard reads the sidecar at the very place the write goes to.
            auto refusal = WriteRefusal::assess(store->annotationCounts(shared->fileId, shared->pdfURL),
                                                std::int64_t(shared->annotations.size()));
            if (!refusal) store->save(shared->documentFile(), shared->pdfURL, shared->cloudBackupDocumentId);
            outcome.value = refusal;
        } catch (...) {
            outcome.error = std::current_exception();
        }
        MainQueue::shared().post([self, shared, outcome, done = std::move(done), detached = std::move(detached),
                                  index = std::move(index)] {
            const AnnotationPersistSnapshot& snapshot = *shared;
            const bool showsPaper = self && self->fileId_ == snapshot.fileId;
            if (outcome.error) {
                if (showsPaper) self->setLastPersistError(describe(outcome.error));
                return done(false);
            }
            if (*outcome.value) {
                const auto trigger = IntegrityTrigger::writeRefused(**outcome.value);
                if (self) {
                    self->raiseIntegrityHold(trigger, snapshot.fileId);
                } else {
                    QuillarDataProtectionCenter::shared().raise(trigger.hold(snapshot.fileId, Clock::shared().now()));
                }
                return done(false);
            }
            // The index holds the live annotations; it is handed the whole list and leaves tombstones out itself.
            detached([index, shared] { index(shared->fileId, shared->annotations); });
            if (showsPaper) self->setLastPersistError(std::nullopt);
            scheduleCloudBackup(shared->documentFile(), snapshot.updatedAt, snapshot.fileId,
                                snapshot.cloudBackupDocumentId, self ? self->now() : Clock::shared().now());
            done(true);
        });
    });
}

AnnotationDocument::EncodedFile AnnotationDocument::encodedDocumentFile() const {
    const AnnotationPersistSnapshot snapshot = makePersistSnapshot();
    return {AnnotationSidecarCoder::encode(snapshot.documentFile()), snapshot.liveAnnotationCount(),
            snapshot.updatedAt};
}

}  // namespace quillar
