// Taking up ink that sync wrote into the store while the paper is open: synced pages, adopted reading buckets, the
// announcement after a quiet install and the re-capture of written bases. The store is already up to date; nothing
// here writes pages back to it.
#include <cmath>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

void PageInkDocument::installSyncedPages(std::vector<Page> pages, bool announce, Completion done) {
    auto finish = [done = std::move(done)] {
        if (done) done();
    };
    if (pages.empty()) return finish();
    const std::string fileId = fileId_;
    // Taken now, before the gate and the load: a page written while this waits keeps the user's drawing.
    auto epochs = std::make_shared<const std::map<Page, std::uint64_t>>(
        caches_->withLock([](const Locked& s) { return s.writeEpochByPage; }));

    beginInstall([this, self = QPointer<PageInkDocument>(this), pages = std::move(pages), announce, fileId, epochs,
                  finish] {
        if (!self) return;
        hop<InkSidecar>(
            [store = store_, fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
            [this, pages, announce, fileId, epochs, finish](Outcome<InkSidecar> loaded) {
                if (!loaded.value || fileId_ != fileId) {
                    finishInstall();
                    return finish();
                }
                auto sidecar = std::make_shared<const InkSidecar>(std::move(*loaded.value));
                installPulledPages(
                    backupPages(pages, *sidecar), *epochs, announce,
                    [this, self = QPointer<PageInkDocument>(this), announce, fileId, sidecar,
                     finish](std::vector<Page> installed) {
                        if (!self) return;
                        if (fileId_ != fileId) {
                            finishInstall();
                            return finish();
                        }
                        caches_->withLock([&](Locked& s) { s.refreshBucketCaches(installed, *sidecar); });
                        if (!announce) {
                            finishInstall();
                            return finish();
                        }
                        refreshHistoryLog(*sidecar, [this, finish] {
                            finishInstall();
                            finish();
                        });
                    });
            });
    });
}

void PageInkDocument::installSyncedBuckets(std::vector<Page> buckets, Completion done) {
    auto finish = [done = std::move(done)] {
        if (done) done();
    };
    if (variant_ != Variant::reading || buckets.empty()) return finish();
    const std::string fileId = fileId_;
    auto epochs = std::make_shared<const std::map<Page, std::uint64_t>>(
        caches_->withLock([](const Locked& s) { return s.writeEpochByPage; }));

    beginInstall([this, self = QPointer<PageInkDocument>(this), buckets = std::move(buckets), fileId, epochs,
                  finish] {
        if (!self) return;
        hop<InkSidecar>([store = store_, fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
                        [this, buckets, fileId, epochs, finish](Outcome<InkSidecar> loaded) {
                            if (!loaded.value || fileId_ != fileId) {
                                finishInstall();
                                return finish();
                            }
                            bool changed = false;
                            caches_->withLock([&](Locked& s) {
                                reconcilePageAttributes(s, buckets, *epochs, *loaded.value, changed);
                            });
                            if (changed) advanceHistoryRevision();
                            schedulePlacementRefresh();
                            finishInstall();
                            finish();
                        });
    });
}

void PageInkDocument::announceSyncedPages(Completion done) {
    auto finish = [done = std::move(done)] {
        if (done) done();
    };
    const std::string fileId = fileId_;
    hop<InkSidecar>([store = store_, fileId, pdf = pdfURL_] { return store->load(fileId, pdf); },
                    [this, fileId, finish](Outcome<InkSidecar> loaded) {
                        if (!loaded.value || fileId_ != fileId) return finish();
                        refreshHistoryLog(*loaded.value, [this, fileId, finish] {
                            if (fileId_ == fileId) {
                                advanceInkPresenceRevision();
                                advanceHistoryRevision();
                            }
                            finish();
                        });
                    });
}

void PageInkDocument::recaptureWrittenBases(std::function<void(std::int64_t)> done) {
    auto answer = [done = std::move(done)](std::int64_t count) {
        if (done) done(count);
    };
    if (variant_ != Variant::reading || !Preferences::readingInkPlacementEnabled()) return answer(0);
    if (!placementDocument_ || placementDocument_->fileId != fileId_) return answer(0);
    auto selected = caches_->withLock([](const Locked& s) { return basesAwaitingUniqueCheck(s, s.readingBasisCache); });
    if (selected.empty()) return answer(0);

    const std::string fileId = fileId_;
    // Bases keep their capture time in whole seconds, as the sidecar does.
    const TimePoint capturedAt = std::chrono::floor<std::chrono::seconds>(now());
    hop<std::map<Page, ReadingInkBasis>>(
        [selected = std::move(selected), texts = placementDocument_->texts, capturedAt] {
            return markWrittenBasesChecked(selected, texts, capturedAt);
        },
        [this, fileId, answer](Outcome<std::map<Page, ReadingInkBasis>> recaptured) {
            if (fileId_ != fileId || !recaptured.value || recaptured.value->empty()) return answer(0);
            auto bases = std::make_shared<const std::map<Page, ReadingInkBasis>>(std::move(*recaptured.value));
            hop<std::optional<InkSidecar>>(
                [store = store_, bases, fileId, pdf = pdfURL_] { return store->storeReadingBases(*bases, fileId, pdf); },
                [this, bases, fileId, answer](Outcome<std::optional<InkSidecar>> stored) {
                    if (!stored.value) {
                        setLastPersistError(stored.error);
                        return answer(0);
                    }
                    if (!*stored.value || fileId_ != fileId) return answer(0);
                    std::vector<Page> buckets;
                    for (const auto& [bucket, basis] : *bases) buckets.push_back(bucket);
                    std::int64_t count = 0;
                    caches_->withLock([&](Locked& s) { adoptSidecarBases(s, buckets, **stored.value, count); });
                    answer(count);
                });
        });
}

}  // namespace quillar
