// Loading the paper's sidecar into the document, and the steps that keep document and stored sidecar in step around
// a load: the history log refresh, the placement refresh, the re-check after a load that did not settle, the content
// hash of the opened PDF and writing the document id.
//
// A load reads until two successive reads agree (at most four reads) and never touches the document once it shows
// another paper. Loads are not serialised: each applies its own result when it gets there.
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/ink/document/PageInkExchange.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

struct PageInkDocument::LoadRun {
    std::string fileId;  // the paper the load is for
    // The epochs and rebuild count when the load began: pages edited since are left as they are.
    std::pair<std::map<Page, std::uint64_t>, std::uint64_t> epochs;
    std::shared_ptr<const InkSidecar> firstRead;  // after the document-id fill
    std::shared_ptr<const InkSidecar> current;
    std::map<Page, Drawing> drawings;  // of `current`
    int reads = 0;
    Completion done;
};

namespace {

constexpr int maximumReads = 4;

}  // namespace

void PageInkDocument::endLoad(const std::shared_ptr<LoadRun>& run) {
    if (run->done) std::exchange(run->done, {})();
}

// ---- reload

void PageInkDocument::reload(Completion done) {
    auto run = std::make_shared<LoadRun>();
    run->fileId = fileId_;
    run->epochs = caches_->epochSnapshot();
    run->done = std::move(done);
    if (variant_ != Variant::reading) return loadFirstRead(run);
    hop<std::optional<std::string>>([fileId = run->fileId] { return openContentSha1(fileId); },
                                    [this, run](Outcome<std::optional<std::string>> hash) {
                                        if (fileId_ != run->fileId) return endLoad(run);
                                        caches_->withLock([&](Locked& s) {
                                            s.openContentSha1Cache = hash.value ? *hash.value : std::nullopt;
                                        });
                                        loadFirstRead(run);
                                    });
}

void PageInkDocument::loadFirstRead(const std::shared_ptr<LoadRun>& run) {
    hop<InkSidecar>([store = store_, fileId = run->fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
                    [this, run](Outcome<InkSidecar> read) {
                        if (fileId_ != run->fileId) return endLoad(run);
                        if (!read.value) return applyFailedFirstRead(run, read.error);
                        fillDocumentId(*read.value);
                        run->firstRead = std::make_shared<const InkSidecar>(std::move(*read.value));
                        auto decodeAndReread = [this, run] {
                            decodeCurrent(run, [this, run] {
                                run->reads = 2;
                                reread(run);
                            });
                        };
                        if (!pdfURL_) {
                            run->current = run->firstRead;
                            return decodeAndReread();
                        }
                        hop<InkSidecar>(
                            [store = store_, fileId = run->fileId, pdf = *pdfURL_] {
                                return store->mergePackage(fileId, pdf);
                            },
                            [this, run, decodeAndReread](Outcome<InkSidecar> merged) {
                                if (fileId_ != run->fileId) return endLoad(run);
                                if (!merged.value) return applyFailedMerge(run, merged.error);
                                fillDocumentId(*merged.value);
                                run->current = std::make_shared<const InkSidecar>(std::move(*merged.value));
                                decodeAndReread();
                            });
                    });
}

void PageInkDocument::decodeCurrent(const std::shared_ptr<LoadRun>& run, std::function<void()> next) {
    hop<std::map<Page, Drawing>>([sidecar = run->current] { return decodedPageDrawings(*sidecar); },
                                 [this, run, next](Outcome<std::map<Page, Drawing>> drawings) {
                                     if (fileId_ != run->fileId) return endLoad(run);
                                     run->drawings = drawings.value ? std::move(*drawings.value)
                                                                    : std::map<Page, Drawing>{};
                                     next();
                                 });
}

void PageInkDocument::reread(const std::shared_ptr<LoadRun>& run) {
    if (fileId_ != run->fileId) return endLoad(run);
    hop<InkSidecar>(
        [store = store_, fileId = run->fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
        [this, run](Outcome<InkSidecar> read) {
            if (fileId_ != run->fileId) return endLoad(run);
            // A failed re-read applies the last good read, and the re-check follows.
            if (!read.value) return applyLoad(run, false);
            // Every read is filled alike, or a stored sidecar without an id would never equal the one before.
            fillDocumentId(*read.value);
            if (*read.value == *run->current) return applyLoad(run, true);
            run->current = std::make_shared<const InkSidecar>(std::move(*read.value));
            decodeCurrent(run, [this, run] {
                if (run->reads == maximumReads) return applyLoad(run, false);
                run->reads += 1;
                reread(run);
            });
        });
}

// The pages the re-check found changed on disk are installed as synced pages before the load ends.
std::function<void(std::vector<PageInkDocument::Page>)> PageInkDocument::installAfterRecheck(
    const std::shared_ptr<LoadRun>& run) {
    return [this, run](std::vector<Page> pages) { installSyncedPages(std::move(pages), true, [run] { endLoad(run); }); };
}

void PageInkDocument::applyLoad(const std::shared_ptr<LoadRun>& run, bool settled) {
    if (fileId_ != run->fileId) return endLoad(run);
    caches_->rebuild(*run->current, std::move(run->drawings), run->epochs);
    advanceRevision();
    clearHistoryStacks();
    refreshHistoryLog(*run->current, [this, run, settled] {
        if (fileId_ != run->fileId) return endLoad(run);
        setLastPersistError(std::nullopt);
        schedulePlacementRefresh();
        if (settled) return endLoad(run);
        recheckUnsettledLoad(*run->current, run->fileId, installAfterRecheck(run));
    });
}

void PageInkDocument::applyFailedFirstRead(const std::shared_ptr<LoadRun>& run, const std::string& error) {
    caches_->rebuild(InkSidecar(run->fileId, documentId_, now()), {}, run->epochs);
    clearHistoryStacks();
    advanceRevision();
    setLastPersistError(error);
    endLoad(run);
}

void PageInkDocument::applyFailedMerge(const std::shared_ptr<LoadRun>& run, const std::string& error) {
    run->current = run->firstRead;
    decodeCurrent(run, [this, run, error] {
        caches_->rebuild(*run->firstRead, std::move(run->drawings), run->epochs);
        clearHistoryStacks();
        advanceRevision();
        setLastPersistError(error);
        recheckUnsettledLoad(*run->firstRead, run->fileId, installAfterRecheck(run));
    });
}

// ---- around a load

void PageInkDocument::refreshHistoryLog(const InkSidecar& sidecar, Completion done) {
    historyLog_->setEntries(sidecar.history);
    hop<std::set<std::int64_t>>(
        [store = store_, fileId = fileId_, pdf = pdfURL_] { return store->pagesWithPreviousGeneration(fileId, pdf); },
        [this, done = std::move(done)](Outcome<std::set<std::int64_t>> pages) {
            if (pages.value) historyLog_->setPagesWithPreviousGeneration(std::move(*pages.value));
            if (done) done();
        });
}

void PageInkDocument::schedulePlacementRefresh() {
    if (variant_ != Variant::reading || !placementDocument_) return;
    if (placementRefreshTask_) placementRefreshTask_->cancel();
    auto task = std::make_shared<ScheduledWork>();
    placementRefreshTask_ = task;
    MainQueue::shared().post([self = QPointer<PageInkDocument>(this), task] {
        if (!self || task->isCancelled()) return;
        if (const auto& body = placementRefreshBody())
            body(*self, task);
        else
            placementRefreshTaskBody(*self, task);
    });
}

void PageInkDocument::recheckUnsettledLoad(const InkSidecar& sidecar, const std::string& fileId,
                                           std::function<void(std::vector<Page>)> done) {
    auto finish = [done](std::vector<Page> pages) {
        if (done) done(std::move(pages));
    };
    if (fileId_ != fileId) return finish({});
    auto seen = std::make_shared<const InkSidecar>(sidecar);
    hop<InkSidecar>([store = store_, fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
                    [this, seen, fileId, finish](Outcome<InkSidecar> fresh) {
                        if (!fresh.value || fileId_ != fileId) return finish({});
                        fillDocumentId(*fresh.value);
                        if (*fresh.value == *seen) return finish({});
                        // Installing these pages from the store is synced ink's install (with its own epoch gate).
                        finish(changedPages(*seen, *fresh.value));
                    });
}

std::optional<std::string> PageInkDocument::openContentSha1(const std::string& fileId) {
    // The file store refuses an id that is no safe file name and bounds what it reads.
    auto meta = PDFFileStore::storedMeta(fileId);
    if (!meta) return std::nullopt;
    return trimmedNonEmpty(meta->contentSha1);
}

void PageInkDocument::persistDocumentId(Completion done) {
    awaitPendingPersists([this, done = std::move(done)] {
        ensureDocumentId();
        if (!documentId_) {
            if (done) done();
            return;
        }
        hop<bool>(
            [store = store_, id = *documentId_, fileId = fileId_, pdf = pdfURL_] {
                return store->storeDocumentId(id, fileId, pdf);
            },
            [this, done](Outcome<bool> written) {
                if (!written.value) setLastPersistError(written.error);
                if (done) done();
            });
    });
}

}  // namespace quillar
