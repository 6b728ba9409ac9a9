// Hydrating the document from disk: the paper's own sidecar, else the mirror filed under its backup document id,
// applied in a fixed order; a failure leaves the document empty under an integrity hold. A restore of the paper's
// sidecar from the backup reloads the open document, which would otherwise write its older state over it.
#include "Quillar/annotations/models/AnnotationDocument.h"

#include <algorithm>

#include "Quillar/annotations/store/AnnotationStoreFiles.h"

namespace quillar {

struct AnnotationDocument::LoadRun {
    std::string fileId;
    std::optional<Path> pdfURL;
    std::uint64_t generation = 0;
    Completion done;

    void finish() const {
        if (done) done();
    }
};

bool AnnotationDocument::isCurrent(const LoadRun& run) const {
    return fileId_ == run.fileId && rebindGeneration_ == run.generation;
}

void AnnotationDocument::load(Completion done) {
    auto run = std::make_shared<LoadRun>(LoadRun{fileId_, pdfURL_, rebindGeneration_, std::move(done)});
    hop<AnnotationDocumentFile>(
        storeExecutor_,
        [store = store_, fileId = run->fileId, pdfURL = run->pdfURL] { return store->load(fileId, pdfURL, true); },
        [this, run](Outcome<AnnotationDocumentFile> read) {
            if (!isCurrent(*run)) return run->finish();  // the document shows another paper now
            if (!read.value) return applyFailedLoad(run, read.error);
            if (!read.value->annotations.empty()) return applyLoaded(run, std::move(*read.value));
            lookForMirror(run, std::move(*read.value));
        });
}

void AnnotationDocument::lookForMirror(const std::shared_ptr<LoadRun>& run, AnnotationDocumentFile loaded) {
    // Both keys are stored trimmed and never empty, so the candidates reduce to the one backup document id.
    const std::string key = cloudBackupDocumentId();
    hop<std::optional<AnnotationDocumentFile>>(
        storeExecutor_,
        [store = store_, key, fileId = run->fileId, pdfURL = run->pdfURL]() -> std::optional<AnnotationDocumentFile> {
            const Path candidate = store->byDocumentDirectory() /
                                   (AnnotationStore::documentKey(key) + std::string(AnnotationStore::sidecarExtension));
            if (!sidecarFileMayExist(candidate)) return std::nullopt;
            AnnotationDocumentFile mirror = store->readSidecar(candidate, std::string());
            if (mirror.annotations.empty()) return std::nullopt;
            // Two PDFs of one library item share its mirror: the annotations of another PDF are not this paper's.
            if (!mirror.fileId.empty() && mirror.fileId != fileId) return std::nullopt;
            mirror.fileId = fileId;
            store->save(mirror, pdfURL, std::string());  // the paper's own place; the mirror stays where it is
            return mirror;
        },
        [this, run, loaded = std::move(loaded)](Outcome<std::optional<AnnotationDocumentFile>> found) mutable {
            if (!isCurrent(*run)) return run->finish();
            if (!found.value) return applyFailedLoad(run, found.error);
            applyLoaded(run, *found.value ? std::move(**found.value) : std::move(loaded));
        });
}

void AnnotationDocument::applyLoaded(const std::shared_ptr<LoadRun>& run, AnnotationDocumentFile loaded) {
    annotations_ = std::move(loaded.annotations);
    emit annotationsChanged();
    std::stable_sort(loaded.changeLog.begin(), loaded.changeLog.end(),
                     [](const AnnotationHistoryEntry& a, const AnnotationHistoryEntry& b) { return a.at > b.at; });
    changeLog_ = std::move(loaded.changeLog);
    emit changeLogChanged();
    suppressedRemoteIDs_ = {loaded.suppressedRemoteAnnotationIDs.begin(), loaded.suppressedRemoteAnnotationIDs.end()};
    supersededEmbeddedMarks_ = {loaded.supersededEmbeddedMarks.begin(), loaded.supersededEmbeddedMarks.end()};

    // Files written before acknowledgements were kept: a synced annotation counts as acknowledged at its own time.
    bool backfilled = false;
    for (auto& annotation : annotations_) {
        if (annotation.ackedRemoteModified || annotation.pendingOp != AnnotationPendingOp::none ||
            !annotation.serverAnnotationKey)
            continue;
        annotation.ackedRemoteModified = annotation.lastModified;
        backfilled = true;
    }
    if (backfilled) emit annotationsChanged();

    undoStack_.clear();
    redoStack_.clear();
    refreshUndoFlags();
    applyAuthorNames();
    advanceRevision();
    clearIntegrityHold();

    std::optional<DocumentAST> structure = cachedAST_(fileId_);
    setIsHydrating(false);
    if (!structure) return run->finish();
    // The anchor refresh does nothing while hydrating, hence the flag is cleared first.
    refreshAnchors(*structure, true, [this, run](std::int64_t) {
        setIsHydrating(false);
        run->finish();
    });
}

void AnnotationDocument::applyFailedLoad(const std::shared_ptr<LoadRun>& run, std::exception_ptr error) {
    emptyContent();
    refreshUndoFlags();
    advanceRevision();
    raiseIntegrityHold(IntegrityTrigger::storeFailure(std::move(error)));
    setIsHydrating(false);
    run->finish();
}

void AnnotationDocument::observeSidecarRestores() {
    restoreObserver_ = NotificationCenter::defaultCenter().addObserver(
        AnnotationStore::didRestoreSidecarNotification, &MainQueue::shared(),
        [self = QPointer<AnnotationDocument>(this)](const Notification& notification) {
            if (!self) return;
            auto found = notification.userInfo.find("fileId");
            if (found == notification.userInfo.end()) return;
            const auto* fileId = std::any_cast<std::string>(&found->second);
            if (!fileId || *fileId != self->fileId_) return;
            self->load();
        });
}

}  // namespace quillar
