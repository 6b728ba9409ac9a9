// The ink side of the backup controller: the opt-in, the pages handed over by the page ink documents and their
// debounced uploads and removals, and the download of backed-up pages newer than the local ones.
#include "Quillar/sync/models/CloudKitBackupController.h"

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/sync/QuillarCloudPendingInkLedger.h"

namespace quillar {

namespace {

void runOnBackupWorker(std::function<void()> work) {
    static SerialQueue queue("com.quillar.cloudkit.ink");
    queue.async(std::move(work));
}

// A backed-up page must be this much newer than the local one to be worth downloading.
constexpr Duration newerThreshold = std::chrono::seconds(1);

}  // namespace

void CloudKitBackupController::setInkOptIn(bool on) {
    if (on == inkOptIn_) return;
    inkOptIn_ = on;
    platform::Defaults::standard().setBool(inkOptInKey, on);
    emit changed();
    if (on) NotificationCenter::defaultCenter().post(inkOptInEnabledNotification);
}

void CloudKitBackupController::setWorker(Executor worker) { worker_ = std::move(worker); }

std::string CloudKitBackupController::inkWorkKey(const std::string& documentId, std::int64_t page) {
    return "ink-" + documentId + "-" + std::to_string(page);
}

void CloudKitBackupController::finishDebounce(const std::string& workKey,
                                              const std::shared_ptr<ScheduledWork>& task) {
    auto found = debounceTasks_.find(workKey);
    if (found != debounceTasks_.end() && found->second == task) debounceTasks_.erase(found);
}

std::shared_ptr<ScheduledWork> CloudKitBackupController::uploadPendingInkLater(
    QPointer<CloudKitBackupController> controller, std::string workKey) {
    // The task learns its own handle once scheduled, to leave debounceTasks when it ends.
    auto self = std::make_shared<std::weak_ptr<ScheduledWork>>();
    auto task = MainQueue::shared().postAfter(inkUploadDelay, [controller, workKey, self] {
        if (!controller) return;
        auto& c = *controller;
        c.finishDebounce(workKey, self->lock());
        auto found = c.pendingInkPayloads_.find(workKey);
        if (found == c.pendingInkPayloads_.end()) return;
        auto payload = std::move(found->second);
        c.pendingInkPayloads_.erase(found);
        if (!c.inkOptIn_) return;
        auto worker = c.worker_ ? c.worker_ : Executor(runOnBackupWorker);
        worker([backup = c.backup_, payload = std::move(payload)] {
            if (backup->uploadInkPage(payload))
                QuillarCloudPendingInkLedger::clearIfNotNewer(payload.documentId, payload.pageIndex,
                                                              payload.updatedAt);
        });
    });
    *self = task;
    return task;
}

std::shared_ptr<ScheduledWork> CloudKitBackupController::removeInkPageLater(
    QPointer<CloudKitBackupController> controller, std::string documentId, std::int64_t page, bool force) {
    auto self = std::make_shared<std::weak_ptr<ScheduledWork>>();
    auto task = MainQueue::shared().postAfter(inkRemovalDelay, [controller, documentId, page, force, self] {
        if (!controller) return;
        auto& c = *controller;
        c.finishDebounce(inkWorkKey(documentId, page), self->lock());
        if (!c.inkOptIn_) return;
        auto worker = c.worker_ ? c.worker_ : Executor(runOnBackupWorker);
        worker([backup = c.backup_, documentId, page, force] { backup->removeInkPage(documentId, page, force); });
    });
    *self = task;
    return task;
}

void CloudKitBackupController::downloadNewerInkPages(std::string documentId, std::string fileId,
                                                     std::map<std::int64_t, TimePoint> localDates,
                                                     std::function<void(std::vector<RemoteInkPage>)> done) {
    (void)fileId;  // the pages are filed under the document id
    if (trimmingWhitespaceAndNewlines(documentId).empty()) {
        if (done) done({});
        return;
    }
    auto worker = worker_ ? worker_ : Executor(runOnBackupWorker);
    worker([backup = backup_, documentId = std::move(documentId), localDates = std::move(localDates),
            done = std::move(done)]() mutable {
        std::vector<RemoteInkPage> pages;
        for (const auto& [page, backedUpAt] : backup->inkPageTimes(documentId)) {
            auto local = localDates.find(page);
            if (local != localDates.end() && backedUpAt - local->second <= newerThreshold) continue;
            if (auto remote = backup->downloadInkPage(documentId, page)) pages.push_back(std::move(*remote));
        }
        MainQueue::shared().post([done = std::move(done), pages = std::move(pages)]() mutable {
            if (done) done(std::move(pages));
        });
    });
}

}  // namespace quillar
