// The one lane of PDF transfers: a transfer replaces the one in flight or queues behind it, and a cancel reaches
// down the whole chain. Also the model's return to its state before any fetch.
#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/sync/PendingAddDocumentStore.h"

namespace quillar {

namespace {

void logTransfer(const std::string& message) { DiagnosticsLog::append("transfer", message); }

// Runs the operation with the task's stop token; the task ends when the operation's completion does.
void startOperation(const LibraryModel::TransferOperation& operation, const CancellableTask& task) {
    std::shared_ptr<TaskCompletion> done;
    try {
        done = operation(task.stopSource.get_token());
    } catch (...) {
        task.completion->finish(std::current_exception());
        return;
    }
    if (!done) return task.completion->finish();
    done->whenFinished([completion = task.completion](std::exception_ptr failure) { completion->finish(failure); });
}

}  // namespace

CancellableTask LibraryModel::runTransfer(TransferOperation operation) {
    if (pdfTransferTask) {
        logTransfer("run · replacing transfer in flight (queued=" + std::to_string(queuedDocumentIDs_.size()) + ")");
        pdfTransferTask->cancel();
    }
    CancellableTask task;
    pdfTransferTask = task;
    MainQueue::shared().post([operation = std::move(operation), task] { startOperation(operation, task); });
    QPointer<LibraryModel> self(this);
    task.completion->whenFinished([self, completion = task.completion](std::exception_ptr) {
        if (self && self->pdfTransferTask && self->pdfTransferTask->completion == completion)
            self->pdfTransferTask.reset();
    });
    return task;
}

CancellableTask LibraryModel::queueTransfer(const std::string& documentID, TransferOperation operation) {
    if (!pdfTransferTask) return runTransfer(std::move(operation));
    CancellableTask predecessor = *pdfTransferTask;
    auto queued = queuedDocumentIDs_;
    queued.push_back(documentID);
    setQueuedDocumentIDs(std::move(queued));
    logTransfer("queue · behind transfer in flight, queued=" + std::to_string(queuedDocumentIDs_.size()));

    CancellableTask task;
    // While it waits, cancelling this transfer cancels the one it waits for.
    auto passOn = std::make_shared<std::stop_callback<std::function<void()>>>(
        task.stopSource.get_token(), std::function<void()>([predecessor]() mutable { predecessor.cancel(); }));
    QPointer<LibraryModel> self(this);
    predecessor.completion->whenFinished([self, task, passOn, operation = std::move(operation)](std::exception_ptr) mutable {
        passOn.reset();
        MainQueue::shared().post([self, task, operation = std::move(operation)] {
            if (task.isCancelled() || !self) return task.completion->finish();
            logTransfer("queue · start (remaining=" + std::to_string(self->queuedDocumentIDs_.size()) + ")");
            startOperation(operation, task);
        });
    });
    pdfTransferTask = task;
    task.completion->whenFinished([self, documentID, completion = task.completion](std::exception_ptr) {
        if (!self) return;
        if (std::find(self->queuedDocumentIDs_.begin(), self->queuedDocumentIDs_.end(), documentID) !=
            self->queuedDocumentIDs_.end()) {
            auto remaining = self->queuedDocumentIDs_;
            std::erase(remaining, documentID);
            self->setQueuedDocumentIDs(std::move(remaining));
        }
        if (self->pdfTransferTask && self->pdfTransferTask->completion == completion) self->pdfTransferTask.reset();
    });
    return task;
}

void LibraryModel::resetToNotFetched() {
    cancelCatalogRefresh();
    forgetFetchedState();
}

void LibraryModel::forgetFetchedState() {
    state_.catalogOwner.reset();
    clearCatalogContents();
    setScope(LibraryScope::personal());
    setCollectionFilter(LibraryCollectionFilter());
    setSelectedTags({});
    setSelectedDocumentIDs({});
    setSearchQuery({});
    setErrorMessage(std::nullopt);
    setStatusMessage(L10nCatalog::localizedText("library.model.not_fetched"));
    state_.catalogLibraryVersion.reset();
    state_.lastLibraryChangeCheck.reset();
    setIsSyntheticFixture(false);
    setIsPrefetching(false);
    isPrefetchCancelled = false;
    setPrefetchCompleted(0);
    setPrefetchTotal(0);
    resetBulkProgress();
    setOpeningDocumentID(std::nullopt);
    PendingAddDocumentStore::save(std::nullopt);
    loadOfflineCatalogIfEmpty();
}

}  // namespace quillar
