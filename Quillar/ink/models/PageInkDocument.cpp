// The document's state and lifecycle: creation, binding to a paper, the placement reset, the wholesale rebuild of
// the caches, the document-id rules, the install gate, in-flight persists and the undo/redo flags.
#include "Quillar/ink/models/PageInkDocument.h"

#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/ink/document/PageInkExchange.h"
#include "Quillar/ink/document/VariantDocumentId.h"
#include "Quillar/ink/sync/InkPushPending.h"

namespace quillar {

namespace {

// Store calls and decodes of every ink document run here, one at a time and in order, off the main thread.
void runOnInkWorker(std::function<void()> work) {
    static SerialQueue queue("com.quillar.ink.document");
    queue.async(std::move(work));
}

}  // namespace

PageInkDocument::PlacementRefresh& PageInkDocument::placementRefreshBody() {
    static PlacementRefresh body;  // main thread
    return body;
}

// ---- creation

PageInkDocument::PageInkDocument(std::string fileId, std::optional<std::filesystem::path> pdfURL,
                                 std::optional<std::string> documentId, Variant variant, Services services,
                                 QObject* parent)
    : QObject(parent),
      fileId_(std::move(fileId)),
      variant_(variant),
      store_(services.store ? std::move(services.store) : InkStore::shared(variant)),
      pdfURL_(std::move(pdfURL)),
      onReaderEdit_([](const std::string& key, TimePoint at) { InkPushPending::shared().markEdited(key, at); }),
      historyLog_(new InkHistoryLog(this)),
      caches_(std::make_shared<PageInkCaches>()),
      executor_(services.executor ? std::move(services.executor) : Executor(runOnInkWorker)),
      clock_(std::move(services.clock)) {
    const bool placementEnabled = Preferences::readingInkPlacementEnabled();
    caches_->withLock([&](Locked& s) { s.drawsNativeByNumber = !placementEnabled; });
    documentId_ = variantDocumentId(documentId);
    observeInkOptIn();
}

PageInkDocument::~PageInkDocument() {
    if (placementRefreshTask_) placementRefreshTask_->cancel();
    if (cloudPullTask_) cloudPullTask_->cancel();
}

void PageInkDocument::setPlacementRefresh(PlacementRefresh body) { placementRefreshBody() = std::move(body); }

TimePoint PageInkDocument::now() const { return clock_ ? clock_->now() : Clock::shared().now(); }

// ---- published state

void PageInkDocument::advanceRevision() {
    revision_ += 1;
    emit revisionChanged();
}

void PageInkDocument::advancePlacementRevision() {
    placementRevision_ += 1;
    emit placementRevisionChanged();
}

void PageInkDocument::setLastPersistError(std::optional<std::string> error) {
    const bool changed = error != lastPersistError_;
    lastPersistError_ = std::move(error);
    if (changed) emit lastPersistErrorChanged();
}

QString PageInkDocument::lastPersistErrorText() const {
    return lastPersistError_ ? QString::fromStdString(*lastPersistError_) : QString();
}

void PageInkDocument::refreshHistoryFlags() {
    const bool undo = !undoStack_.empty();
    const bool redo = !redoStack_.empty();
    if (undo == canUndo_ && redo == canRedo_) return;
    if (undo != canUndo_) {
        canUndo_ = undo;
        emit canUndoChanged();
    }
    if (redo != canRedo_) {
        canRedo_ = redo;
        emit canRedoChanged();
    }
    if (onHistoryFlagsChanged_) onHistoryFlagsChanged_();
}

void PageInkDocument::clearHistoryStacks() {
    undoStack_.clear();
    redoStack_.clear();
    lastStrokeRecordedAt_ = distantPast;
    refreshHistoryFlags();
}

void PageInkDocument::setHistoryStacksForTesting(std::vector<InkEdit> undo, std::vector<InkEdit> redo) {
    undoStack_ = std::move(undo);
    redoStack_ = std::move(redo);
    refreshHistoryFlags();
}

// ---- document ids

std::optional<std::string> PageInkDocument::variantDocumentId(const std::optional<std::string>& documentId) const {
    return quillar::variantDocumentId(documentId, variant_);
}

void PageInkDocument::ensureDocumentId() {
    if (documentId_) {
        // Blanks count as no id, also once the reading variant suffixed them.
        std::string_view id = *documentId_;
        if (variant_ == Variant::reading && id.ends_with("#reading3")) id.remove_suffix(std::string_view("#reading3").size());
        if (trimmedNonEmpty(id)) return;
    }
    documentId_ = variantDocumentId("local-" + fileId_);
}

void PageInkDocument::fillDocumentId(InkSidecar& sidecar) const {
    if (!sidecar.documentId && documentId_) sidecar.documentId = documentId_;
}

// ---- binding

void PageInkDocument::bind(std::string fileId, std::optional<std::filesystem::path> pdfURL,
                           std::optional<std::string> documentId) {
    if (cloudPullTask_) cloudPullTask_->cancel();
    const bool sameFile = fileId == fileId_;
    fileId_ = std::move(fileId);
    pdfURL_ = std::move(pdfURL);
    documentId_ = variantDocumentId(documentId);
    caches_->withLock([](Locked& s) {
        s.lastKnownAttributes.clear();
        s.openContentSha1Cache.reset();
    });
    resetPlacement(true, sameFile);
    rebuildCaches(InkSidecar(fileId_, documentId_, now()));
    clearHistoryStacks();
    advanceRevision();
}

void PageInkDocument::resetPlacement(bool clearSessionBuckets, bool sameFile) {
    if (placementRefreshTask_) {
        placementRefreshTask_->cancel();
        placementRefreshTask_.reset();
    }
    if (!sameFile) {
        placementDocument_.reset();
        placementOldLines_.clear();
        shippedBlocks_.clear();
    }
    placementSerial_ += 1;
    const bool hadTable = caches_->withLock([&](Locked& s) {
        const bool had = bool(s.placementTable);
        s.placementTable.reset();
        if (clearSessionBuckets) s.sessionNativeBuckets.clear();
        return had;
    });
    if (hadTable) advancePlacementRevision();
}

void PageInkDocument::rebuildCaches(const InkSidecar& sidecar, std::optional<std::map<Page, Drawing>> drawings) {
    caches_->rebuild(sidecar, drawings ? std::move(*drawings) : decodedPageDrawings(sidecar));
}

// ---- install gate and in-flight persists

void PageInkDocument::resume(std::vector<Completion> waiters) {
    // Each waiter goes on as its own piece of main-thread work, as an awaiting caller would, while the document
    // still exists.
    for (auto& waiter : waiters)
        if (waiter)
            MainQueue::shared().post([self = QPointer<PageInkDocument>(this), waiter = std::move(waiter)] {
                if (self) waiter();
            });
}

void PageInkDocument::beginInstall(Completion then) {
    if (!isInstalling_) {
        isInstalling_ = true;
        if (then) then();
        return;
    }
    installWaiters_.push_back(std::move(then));
}

void PageInkDocument::finishInstall() {
    if (installWaiters_.empty()) {
        isInstalling_ = false;
        return;
    }
    // The slot passes straight to the first waiter.
    Completion next = std::move(installWaiters_.front());
    installWaiters_.erase(installWaiters_.begin());
    resume({std::move(next)});
}

void PageInkDocument::beginPersist() { inFlightPersistCount_ += 1; }

void PageInkDocument::persistDidFinish() {
    inFlightPersistCount_ = std::max(0, inFlightPersistCount_ - 1);
    if (inFlightPersistCount_ != 0) return;
    // Emptied first, so that a waiter that starts a persist and waits again joins a fresh list.
    std::vector<Completion> waiters;
    waiters.swap(persistWaiters_);
    resume(std::move(waiters));
}

}  // namespace quillar
