// The two halves of a page change and the save that ends it.
//
// First half (prepareChange), in the caller on the main thread, in one hold of the cache lock: the page's new drawing
// replaces the cached one at once and the page's write epoch advances. Second half (commitPageDrawing), a moment
// later on the main queue: pending attributes, the undo edit, the other canvases, then persistPage. Every step after
// a hop checks that the epoch is still the page's; a change that a later one superseded does nothing more (the later
// change saves the page with everything in it).
#include <cmath>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ocr/HandwritingIndexer.h"

namespace quillar {

namespace {

std::optional<double> finiteWidth(std::optional<double> width) {
    if (width && !std::isfinite(*width)) return std::nullopt;
    return width;
}

// Moves the page's entry out of a pending map.
template <class Map>
std::optional<typename Map::mapped_type> take(Map& map, PageInkCaches::Page page) {
    auto found = map.find(page);
    if (found == map.end()) return std::nullopt;
    auto value = std::move(found->second);
    map.erase(found);
    return value;
}

}  // namespace

struct PageInkDocument::PersistRun {
    Drawing drawing;
    Page page = 0;
    std::uint64_t epoch = 0;
    std::optional<TimePoint> time;
    std::string fileId;  // the paper the save is for
    std::optional<std::filesystem::path> pdfURL;
    // The pending values the save took.
    std::optional<InkHistoryAction> action;
    std::optional<BlockInkIdentity> identity;
    std::optional<ReadingInkSpace> space;
    std::optional<double> anchorWidth;
    std::optional<ReadingInkBasis> basis;
    PendingStamps stamps;  // of the values taken
    bool skipBackup = false;
    Completion done;
};

// ---- first half

PageInkDocument::PreparedChange PageInkDocument::prepareChange(Page page, const Drawing& drawing,
                                                               ChangeAttributes attributes,
                                                               std::optional<std::string> group,
                                                               std::optional<CanvasSinkID> sourceCanvas) {
    PreparedChange change;
    change.page = page;
    attributes.anchorWidth = finiteWidth(attributes.anchorWidth);
    change.attributes = std::move(attributes);
    change.group = std::move(group);
    change.sourceCanvas = sourceCanvas;
    Drawing old;
    caches_->withLock([&](Locked& s) {
        change.drawing = removingUndoneStrokes(s, drawing, page);
        change.strokesFiltered = change.drawing.strokes().size() < drawing.strokes().size();
        if (auto found = s.drawingCache.find(page); found != s.drawingCache.end()) old = found->second;
        s.updateBucketAttributes(page, std::nullopt, std::nullopt, std::nullopt);
        s.noteSessionNativeBucket(page);
        if (!change.drawing.empty()) {
            s.drawingCache.insert_or_assign(page, change.drawing);
        } else {
            s.drawingCache.erase(page);
            s.blockIdentityCache.erase(page);
            s.readingSpaceCache.erase(page);
        }
        s.pageCountCache = std::int64_t(s.drawingCache.size());
        change.epoch = s.advanceWriteEpoch(page);
        s.renewContentVersion(page);
    });
    // Drawings are immutable values: encoding them after the lock is released gives the same bytes, and keeps the
    // render threads that read the caches from waiting for two encodings.
    change.before = old.encode();
    change.after = change.drawing.encode();
    change.presenceChanged = old.empty() != change.drawing.empty();
    return change;
}

void PageInkDocument::changePage(Page page, const Drawing& drawing, ChangeAttributes attributes,
                                 std::optional<std::string> group, std::optional<CanvasSinkID> sourceCanvas) {
    PreparedChange change = prepareChange(page, drawing, std::move(attributes), std::move(group), sourceCanvas);
    MainQueue::shared().post([self = QPointer<PageInkDocument>(this), change = std::move(change)]() mutable {
        if (self) self->commitPageDrawing(std::move(change));
    });
}

// ---- second half

bool PageInkDocument::isCurrentWrite(std::uint64_t epoch, Page page) const {
    return caches_->withLock([&](const Locked& s) {
        auto found = s.writeEpochByPage.find(page);
        return found != s.writeEpochByPage.end() && found->second == epoch;
    });
}

void PageInkDocument::advanceInkPresenceRevision() {
    inkPresenceRevision_ += 1;
    emit inkPresenceRevisionChanged();
}

void PageInkDocument::commitPageDrawing(PreparedChange change, Completion done) {
    beginPersist();
    auto finish = [this, done = std::move(done)] {
        persistDidFinish();
        if (done) done();
    };
    const Page page = change.page;
    setPendingAttributes(page, change.attributes, false);

    const bool current = isCurrentWrite(change.epoch, page);
    if (!current && !change.group) return finish();
    if (change.before == change.after) {
        if (!current) return finish();
        // The canvas that still showed undone strokes gets the drawing without them, as every other one does.
        if (change.strokesFiltered) pushDrawingToCanvases(change.drawing, page);
    } else {
        // A grouped part records its edit even when superseded: the group's edit must hold every bucket it touched.
        if (!isApplyingHistory_) recordEdit(page, change.before, change.after, change.epoch, change.group);
        if (!current) return finish();
        pushDrawingToCanvases(change.drawing, page,
                              change.strokesFiltered ? std::nullopt : change.sourceCanvas);
    }
    if (change.presenceChanged) advanceInkPresenceRevision();
    schedulePlacementRefresh();
    persistPage(std::move(change.drawing), page, change.epoch, std::nullopt, std::move(finish));
}

void PageInkDocument::setPendingAttributes(Page page, const ChangeAttributes& attributes, bool keepExisting) {
    PendingStamps& stamps = pendingStamps_[page];
    auto set = [&](auto& map, const auto& value, std::uint64_t& stamp) {
        if (!value) return;
        if (keepExisting && map.contains(page)) return;
        map.insert_or_assign(page, *value);
        stamp = ++pendingStampCounter_;
    };
    set(pendingBlockIdentity_, attributes.identity, stamps.identity);
    set(pendingSpace_, attributes.space, stamps.space);
    set(pendingAnchorWidth_, attributes.anchorWidth, stamps.anchorWidth);
    set(pendingBasis_, attributes.basis, stamps.basis);
}

void PageInkDocument::schedulePersist(Drawing drawing, Page page, std::uint64_t epoch, std::optional<TimePoint> time,
                                      Completion done) {
    beginPersist();
    persistPage(std::move(drawing), page, epoch, time, [this, done = std::move(done)] {
        persistDidFinish();
        if (done) done();
    });
}

// ---- persisting a page

void PageInkDocument::persistPage(Drawing drawing, Page page, std::uint64_t epoch, std::optional<TimePoint> time,
                                  Completion done) {
    if (!isCurrentWrite(epoch, page)) {
        if (done) done();
        return;
    }
    auto run = std::make_shared<PersistRun>();
    run->drawing = std::move(drawing);
    run->page = page;
    run->epoch = epoch;
    run->time = time;
    run->fileId = fileId_;
    run->pdfURL = pdfURL_;
    run->action = take(pendingHistoryAction_, page);
    run->identity = take(pendingBlockIdentity_, page);
    run->space = take(pendingSpace_, page);
    run->anchorWidth = take(pendingAnchorWidth_, page);
    run->basis = take(pendingBasis_, page);
    if (auto stamps = pendingStamps_.find(page); stamps != pendingStamps_.end()) run->stamps = stamps->second;
    run->done = std::move(done);

    InkStore::PageSave save{.fileId = run->fileId,
                            .pdfURL = run->pdfURL,
                            .page = page,
                            .drawing = run->drawing,
                            .documentId = documentId_,
                            .action = run->action,
                            .blockIdentity = run->identity,
                            .readingSpace = run->space,
                            .anchorWidth = run->anchorWidth,
                            .readingBasis = run->basis,
                            .time = time,
                            .knownStrokeIDs = {}};
    hop<InkStore::SavedPage>([store = store_, save = std::move(save)] { return store->savePage(save); },
                             [this, run](Outcome<InkStore::SavedPage> saved) {
                                 if (!saved.value) return persistFailed(run, saved.error);
                                 persistSaved(run, std::move(*saved.value));
                             });
}

void PageInkDocument::persistFailed(const std::shared_ptr<PersistRun>& run, const std::string& error) {
    // What the save took goes back for the page's next save, where no newer value arrived meanwhile; a save that
    // fails must not lose the bucket's identity, space, width or basis for good.
    if (fileId_ == run->fileId) {
        const PendingStamps latest = pendingStamps_[run->page];
        auto giveBack = [page = run->page](auto& map, const auto& value, std::uint64_t taken, std::uint64_t newest) {
            if (value && taken == newest) map.emplace(page, *value);
        };
        giveBack(pendingBlockIdentity_, run->identity, run->stamps.identity, latest.identity);
        giveBack(pendingSpace_, run->space, run->stamps.space, latest.space);
        giveBack(pendingAnchorWidth_, run->anchorWidth, run->stamps.anchorWidth, latest.anchorWidth);
        giveBack(pendingBasis_, run->basis, run->stamps.basis, latest.basis);
        if (isCurrentWrite(run->epoch, run->page)) setLastPersistError(error);
    }
    if (run->done) std::exchange(run->done, {})();
}

void PageInkDocument::noteInkChangeForHandwriting(const std::string& fileId) {
    const auto indexer = HandwritingIndexer::shared();
    if (!indexer->isAvailable() || !Preferences::handwritingSearchEnabled()) return;
    indexer->noteInkChange(fileId);
}

void PageInkDocument::persistSaved(const std::shared_ptr<PersistRun>& run, InkStore::SavedPage saved) {
    auto end = [run] {
        if (run->done) std::exchange(run->done, {})();
    };
    // The page was saved: its handwriting is worth recognising again, whatever the document shows by now.
    noteInkChangeForHandwriting(run->fileId);
    if (fileId_ != run->fileId || !isCurrentWrite(run->epoch, run->page)) return end();
    run->skipBackup = !saved.pageKnown && !run->drawing.empty();

    auto sidecar = std::make_shared<const InkSidecar>(std::move(saved.sidecar));
    refreshHistoryLog(*sidecar, [this, run, sidecar, end] {
        // A later change of the page saves it again and absorbs its own sidecar.
        if (fileId_ != run->fileId || !isCurrentWrite(run->epoch, run->page)) return end();
        caches_->withLock([&](Locked& s) { absorbSavedPage(s, run->page, *sidecar); });
        schedulePlacementRefresh();
        setLastPersistError(std::nullopt);
        handOverToBackup(run);
    });
}

void PageInkDocument::absorbSavedPage(Locked& s, Page page, const InkSidecar& sidecar) {
    const std::string key = InkSidecar::pageKey(page);
    if (auto ids = sidecar.strokeIDs.find(key); ids != sidecar.strokeIDs.end())
        s.strokeIDCache.insert_or_assign(page, ids->second);
    else
        s.strokeIDCache.erase(page);
    s.strokeTombstoneCache.clear();
    for (const auto& entry : sidecar.strokeTombstones) s.strokeTombstoneCache.insert(entry.first);
    if (auto identity = sidecar.blockIdentities.find(key); identity != sidecar.blockIdentities.end())
        s.blockIdentityCache.insert_or_assign(page, identity->second);
    else
        s.blockIdentityCache.erase(page);
    std::optional<ReadingInkSpace> space;
    if (auto raw = sidecar.readingSpaces.find(key); raw != sidecar.readingSpaces.end())
        space = enumFromRawValue(std::type_identity<ReadingInkSpace>{}, raw->second);
    if (space)
        s.readingSpaceCache.insert_or_assign(page, *space);
    else
        s.readingSpaceCache.erase(page);
    if (auto basis = sidecar.readingBases.find(key); basis != sidecar.readingBases.end())
        s.readingBasisCache.insert_or_assign(page, basis->second);
    else
        s.readingBasisCache.erase(page);
}

// ---- backup hand-over

void PageInkDocument::handOverToBackup(const std::shared_ptr<PersistRun>& run) {
    auto end = [run] {
        if (run->done) std::exchange(run->done, {})();
    };
    // A page the store did not know that a timed step inked came from elsewhere (synced ink): it is not this
    // device's to back up.
    if (run->skipBackup || !isCurrentWrite(run->epoch, run->page)) return end();
    // The queueing reads the page's time, file and stroke ids as this save left them in the store, and checks the
    // ink opt-in and the document id itself.
    if (run->drawing.empty()) {
        scheduleCloudPageRemoval({run->page}, false);
        return end();
    }
    queueCloudBackupOfPages({run->page}, end);
}

}  // namespace quillar
