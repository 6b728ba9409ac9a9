// Pulling the pages the cloud backup holds newer than this paper's local ones: merged into the package through the
// store, then installed on the pages nobody drew on since the pull began. A pull follows the paper it started for:
// after every hop it goes on only while the document exists and still shows that paper.
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/sync/models/CloudKitBackupController.h"

namespace quillar {

namespace {

// What one pull carries from step to step.
struct PullRun {
    std::string fileId;
    std::optional<std::filesystem::path> pdfURL;
    std::string documentId;
    std::shared_ptr<CancellableTask> task;
    std::map<PageInkCaches::Page, std::uint64_t> epochsAtStart;
    std::uint64_t rebuildsAtStart = 0;
    std::vector<PageInkCaches::Page> restored;
};

}  // namespace

void PageInkDocument::startCloudPull() {
    if (cloudPullTask_) cloudPullTask_->cancel();
    if (!CloudKitBackupController::shared().inkOptIn()) return;
    ensureDocumentId();
    if (!documentId_ || documentId_->empty()) return;

    auto run = std::make_shared<PullRun>();
    run->fileId = fileId_;
    run->pdfURL = pdfURL_;
    run->documentId = *documentId_;
    run->task = std::make_shared<CancellableTask>();
    cloudPullTask_ = run->task;

    const QPointer<PageInkDocument> self(this);
    MainQueue::shared().post([self, run] {
        if (!self) return;
        // The epochs as the pull begins: a page drawn on from here on, also while its backed-up version downloads,
        // keeps the user's drawing.
        self->caches_->withLock([&](const Locked& s) {
            run->epochsAtStart = s.writeEpochByPage;
            run->rebuildsAtStart = s.cacheRebuilds;
        });
        self->hop<std::map<Page, TimePoint>>(
            [store = self->store_, run] { return store->knownPages(run->fileId, run->pdfURL); },
            [self, run](Outcome<std::map<Page, TimePoint>> known) {
                // Local pages that cannot be read count as none: every backed-up page is then newer.
                auto local = known.value.value_or(std::map<Page, TimePoint>{});
                CloudKitBackupController::shared().downloadNewerInkPages(
                    run->documentId, run->fileId, std::move(local),
                    [self, run](std::vector<RemoteInkPage> remote) {
                        if (!self || remote.empty() || run->task->isCancelled() || self->fileId_ != run->fileId) return;
                        self->hop<std::vector<Page>>(
                            [store = self->store_, run, remote = std::move(remote)] {
                                std::vector<Page> restored;
                                for (const RemoteInkPage& page : remote) {
                                    try {
                                        const auto applied = store->mergeRestoredPages(InkStore::RestoredPage{
                                            .fileId = run->fileId,
                                            .pdfURL = run->pdfURL,
                                            .documentId = run->documentId,
                                            .page = page.pageIndex,
                                            .data = page.drawingData,
                                            .updatedAt = page.updatedAt,
                                            .readingSpace = page.readingSpace,
                                            .strokeIds = page.strokeIds});
                                        // A page whose file is still owed is in memory all the same: restored.
                                        if (applied != InkStore::PageApply::refused) restored.push_back(page.pageIndex);
                                    } catch (const std::exception&) {
                                        // This page stays as it is; the others go on.
                                    }
                                }
                                return restored;
                            },
                            [self, run](Outcome<std::vector<Page>> merged) {
                                run->restored = merged.value.value_or(std::vector<Page>{});
                                if (run->restored.empty() || self->fileId_ != run->fileId) return;
                                self->beginInstall([self, run] {
                                    if (!self) return;
                                    self->hop<InkSidecar>(
                                        [store = self->store_, run] { return store->load(run->fileId, run->pdfURL); },
                                        [self, run](Outcome<InkSidecar> loaded) {
                                            if (!loaded.value || self->fileId_ != run->fileId) {
                                                self->finishInstall();
                                                return;
                                            }
                                            const InkSidecar sidecar = std::move(*loaded.value);
                                            // A rebuild in between renumbered every epoch: compare with its numbers.
                                            auto epochs = self->caches_->withLock([&](const Locked& s) {
                                                return s.cacheRebuilds == run->rebuildsAtStart ? run->epochsAtStart
                                                                                              : s.epochsAtLastRebuild;
                                            });
                                            self->installPulledPages(
                                                self->backupPages(run->restored, sidecar), std::move(epochs), true,
                                                [self, run, sidecar](std::vector<Page> installed) {
                                                    if (!self) return;
                                                    if (self->fileId_ != run->fileId) {
                                                        self->finishInstall();
                                                        return;
                                                    }
                                                    self->caches_->withLock([&](Locked& s) {
                                                        s.refreshBucketCaches(installed, sidecar);
                                                    });
                                                    self->refreshHistoryLog(sidecar);
                                                    self->finishInstall();
                                                });
                                        });
                                });
                            });
                    });
            });
    });
}

void PageInkDocument::installPulledPages(std::vector<RemoteInkPage> pulled, std::map<Page, std::uint64_t> epochs,
                                         bool announce, std::function<void(std::vector<Page>)> done) {
    const std::string fileId = fileId_;
    auto finish = [done](std::vector<Page> pages) {
        if (done) done(std::move(pages));
    };
    hop<std::vector<std::pair<RemoteInkPage, Drawing>>>(
        [pulled = std::move(pulled)] { return decodeRemotePages(pulled); },
        [this, fileId, epochs = std::move(epochs), announce, finish](
            Outcome<std::vector<std::pair<RemoteInkPage, Drawing>>> decoded) {
            if (fileId_ != fileId || !decoded.value) return finish({});
            const AppliedPages applied = caches_->withLock(
                [&](Locked& s) { return applyRestoredPages(s, variant_, *decoded.value, epochs); });
            if (applied.pages.empty()) return finish({});

            dropEdits(std::set<Page>(applied.pages.begin(), applied.pages.end()));
            for (Page page : applied.pages) {
                canvasSinks_ = liveCanvasSinks(canvasSinks_);
                const Drawing& drawing = applied.drawings.at(page);
                for (const auto& [id, sink] : canvasSinks_)
                    if (sink.apply) sink.apply(page, drawing);
            }
            if (announce) {
                if (applied.presenceChanged) advanceInkPresenceRevision();
                advanceHistoryRevision();
            }
            schedulePlacementRefresh();
            finish(applied.pages);
        });
}

}  // namespace quillar
