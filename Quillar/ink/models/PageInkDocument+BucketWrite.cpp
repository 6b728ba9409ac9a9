// Reading mode writes the drawing of one reading-ink bucket, with the bucket's attributes, here: the caches and the
// open canvases take it at once when the caller's view of the bucket is still current, then the store writes it
// into the reading package with a history entry, and the bucket goes to the cloud backup. No undo edit is recorded
// and the write is not counted among the in-flight persists.
#include <cmath>

#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

void PageInkDocument::writeReadingBucket(BucketWrite write, Completion done) {
    auto end = [done] {
        if (done) done();
    };
    const Page bucket = write.bucket;
    if (write.anchorWidth && !std::isfinite(*write.anchorWidth)) write.anchorWidth.reset();
    const std::string data = write.drawing.encode();

    const bool current = caches_->withLock([&](Locked& s) {
        if (write.expectedEpoch && *write.expectedEpoch != s.writeEpoch(bucket)) return false;
        if (write.expectedVersion && *write.expectedVersion != s.contentVersion(bucket)) return false;
        // An erased bucket stays in the cache with its empty drawing: reading mode asked for exactly this bucket.
        s.drawingCache.insert_or_assign(bucket, write.drawing);
        s.readingSpaceCache.insert_or_assign(bucket, write.space);
        if (write.identity) s.blockIdentityCache.insert_or_assign(bucket, *write.identity);
        s.updateBucketAttributes(bucket, write.identity, write.space, write.anchorWidth);
        s.advanceWriteEpoch(bucket);
        s.renewContentVersion(bucket);
        return true;
    });
    if (!current) return end();  // the caller computed against an older bucket
    pushDrawingToCanvases(write.drawing, bucket);
    schedulePlacementRefresh();

    // The store keeps what the bytes read back as, which is what every later read of the bucket gives.
    Drawing stored = write.drawing;
    try {
        stored = Drawing::decode(data);
    } catch (const std::exception&) {
    }
    InkStore::PageSave save{.fileId = fileId_,
                            .pdfURL = pdfURL_,
                            .page = bucket,
                            .drawing = std::move(stored),
                            .documentId = documentId_,
                            .action = std::nullopt,
                            .blockIdentity = write.identity,
                            .readingSpace = write.space,
                            .anchorWidth = write.anchorWidth,
                            .readingBasis = std::nullopt,
                            .time = std::nullopt,
                            .knownStrokeIDs = std::move(write.knownStrokeIDs)};
    hop<InkStore::SavedPage>(
        [store = store_, save = std::move(save)] { return store->savePage(save); },
        [this, bucket, end, fileId = fileId_](Outcome<InkStore::SavedPage> saved) {
            if (fileId_ != fileId) return end();
            if (!saved.value) {
                // The store keeps the bucket in memory and owes its file; the caches keep the new drawing.
                setLastPersistError(saved.error);
                return end();
            }
            caches_->withLock([&](Locked& s) { refreshStrokeCaches(s, bucket, saved.value->sidecar); });
            queueCloudBackupOfPages({bucket}, end);
        });
}

void PageInkDocument::refreshStrokeCaches(Locked& s, Page bucket, const InkSidecar& sidecar) {
    if (auto ids = sidecar.strokeIDs.find(InkSidecar::pageKey(bucket)); ids != sidecar.strokeIDs.end())
        s.strokeIDCache.insert_or_assign(bucket, ids->second);
    else
        s.strokeIDCache.erase(bucket);
    s.strokeTombstoneCache.clear();
    for (const auto& entry : sidecar.strokeTombstones) s.strokeTombstoneCache.insert(entry.first);
}

}  // namespace quillar
