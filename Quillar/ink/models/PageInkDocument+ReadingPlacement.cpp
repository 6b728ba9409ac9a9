// Keeping the reading-ink placement table in step with the document: bucket snapshots under the cache lock, their
// enrichment for ink of an older structure, the refresh (built on the worker, installed on the main thread only by
// the last refresh begun, for the paper still shown), the debounced refresh and the reading column.
#include <cmath>

#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

namespace {
bool isFirstHandKind(const ReadingInkBasis& basis) {
    return basis.source.raw() == "stale-ast" || basis.source.raw() == "written";
}
// A first-hand basis of a card with a full region that is not an equation: its ink may need a figure row.
bool needsFigureRow(const ReadingInkBasis& basis) {
    return isFirstHandKind(basis) && basis.region && basis.region->size() == 4 &&
           (!basis.kind || *basis.kind != "equation");
}
bool usableWidth(double width) { return width > 0 && std::isfinite(width); }
}  // namespace

PageInkDocument::Snapshots PageInkDocument::bucketSnapshots() const {
    return caches_->withLock([](const Locked& s) {
        Snapshots result;
        for (const auto& [bucket, drawing] : s.drawingCache) {
            if (drawing.strokes().empty()) continue;
            BucketSnapshot snapshot;
            snapshot.drawing = drawing;
            if (auto it = s.readingSpaceCache.find(bucket); it != s.readingSpaceCache.end()) snapshot.space = it->second;
            if (auto it = s.blockIdentityCache.find(bucket); it != s.blockIdentityCache.end())
                snapshot.identity = it->second;
            if (auto it = s.readingBasisCache.find(bucket); it != s.readingBasisCache.end()) {
                snapshot.basis = s.openContentSha1Cache ? it->second.matchingContent(s.openContentSha1Cache)
                                                        : it->second;
            }
            if (auto it = s.strokeIDCache.find(bucket); it != s.strokeIDCache.end()) snapshot.strokeIDs = it->second;
            snapshot.epoch = s.contentVersion(bucket);
            result.snapshots.emplace(bucket, std::move(snapshot));
        }
        result.tombstones = s.strokeTombstoneCache;
        return result;
    });
}

PageInkDocument::Snapshots PageInkDocument::enrichStaleSnapshots(Snapshots snapshots) const {
    for (const auto& [bucket, lines] : placementOldLines_) {
        auto it = snapshots.snapshots.find(bucket);
        if (it == snapshots.snapshots.end() || !it->second.basis) continue;
        if (it->second.basis->source.raw() == "stale-ast") it->second.oldPDFLines = lines;
    }
    if (!readingColumn_ || !usableWidth(readingColumn_->width)) return snapshots;
    const ReadingInkColumn& column = *readingColumn_;
    for (auto& [bucket, snapshot] : snapshots.snapshots) {
        if (!snapshot.basis || !needsFigureRow(*snapshot.basis)) continue;
        const ReadingInkBasis& basis = *snapshot.basis;
        std::optional<Rect> pageBox;
        if (basis.page) {
            if (auto box = column.pageBoxes.find(*basis.page); box != column.pageBoxes.end()) pageBox = box->second;
        }
        auto frame = ReadingCardFrame::layout(basis, column.width, column.scale);
        if (!frame) continue;
        if (frame->marker && (!basis.estimator || *basis.estimator < 1 || *basis.estimator > 13)) continue;
        snapshot.storedFigureRow = ReadingCardFrame::figureRow(*frame, pageBox, column.width);
    }
    return snapshots;
}

void PageInkDocument::refreshPlacementTable(std::shared_ptr<const InkPlacementResolver::Document> document,
                                            ReadingModeIndex::DocumentSignature rows, std::string fileId,
                                            std::vector<std::string> texts, TableCompletion done) {
    placementSerial_ += 1;
    const std::uint64_t serial = placementSerial_;
    Snapshots snapshots = enrichStaleSnapshots(bucketSnapshots());
    ReadingInkPlacementBuilder::Input input;
    input.document = std::move(document);
    input.rows = std::move(rows);
    input.texts = std::move(texts);
    input.snapshots = std::move(snapshots.snapshots);
    input.tombstones = std::move(snapshots.tombstones);
    input.previous = caches_->withLock([](const Locked& s) { return s.placementTable; });
    hop<std::optional<ReadingInkPlacementTable>>(
        [input = std::move(input)] { return ReadingInkPlacementBuilder::build(input); },
        [this, serial, fileId = std::move(fileId), done = std::move(done)](
            Outcome<std::optional<ReadingInkPlacementTable>> built) {
            // A table for another paper, or of a refresh a later one superseded, is dropped without a word.
            if (fileId_ != fileId || placementSerial_ != serial || !built.value || !*built.value) {
                if (done) done(nullptr);
                return;
            }
            auto table = std::make_shared<const ReadingInkPlacementTable>(std::move(**built.value));
            const bool changed = caches_->withLock([&](Locked& s) { return installPlacementTable(s, table); });
            if (changed) advancePlacementRevision();
            if (done) done(table);
        });
}

bool PageInkDocument::installPlacementTable(Locked& s, std::shared_ptr<const ReadingInkPlacementTable> table) {
    const auto& previous = s.placementTable;
    const bool unchanged = previous && table && previous->placements == table->placements &&
                           previous->epochs == table->epochs && previous->rowsKey == table->rowsKey;
    s.placementTable = std::move(table);
    return !unchanged;
}

void PageInkDocument::refreshPlacementFromStoredDocument(TableCompletion done) {
    if (variant_ != Variant::reading || !Preferences::readingInkPlacementEnabled() || !placementDocument_ ||
        placementDocument_->fileId != fileId_) {
        if (done) done(nullptr);
        return;
    }
    const PlacementDocument stored = *placementDocument_;
    refreshPlacementTable(stored.document, stored.rows, stored.fileId, stored.texts, std::move(done));
}

void PageInkDocument::placementRefreshTaskBody(PageInkDocument& document, const std::shared_ptr<ScheduledWork>& task) {
    auto timer = MainQueue::shared().postAfter(
        placementRefreshDelay, [weak = QPointer<PageInkDocument>(&document), task] {
            if (task->isCancelled() || !weak) return;
            weak->refreshPlacementFromStoredDocument();
        });
    (void)timer;  // the task's cancellation is checked when the delay ends
}

void PageInkDocument::setReadingColumn(const std::map<Page, Rect>& pageBoxes, double width, double scale) {
    if (variant_ != Variant::reading || !usableWidth(width)) return;
    ReadingInkColumn column{width, scale, pageBoxes};
    if (readingColumn_ && *readingColumn_ == column) return;
    readingColumn_ = std::move(column);
    if (!placementDocument_) return;
    const bool due = caches_->withLock([](const Locked& s) {
        if (s.placementTable) {
            for (const auto& [bucket, memo] : s.placementTable->memo)
                if (memo.storedFigureRow) return true;
        }
        return hasFigureRowBases(s);
    });
    if (due) schedulePlacementRefresh();
}

bool PageInkDocument::hasFigureRowBases(const Locked& s) {
    for (const auto& [bucket, basis] : s.readingBasisCache)
        if (needsFigureRow(basis)) return true;
    return false;
}

std::map<InkPlacementResolver::Key, InkPlacementResolver::Placement> PageInkDocument::runResolver(
    const InkPlacementResolver::Document& document, const std::vector<InkPlacementResolver::Bucket>& buckets,
    const std::map<std::string, std::vector<std::int64_t>>& entries) {
    return InkPlacementResolver::resolve(document, buckets, [&entries](const std::string& key) {
        auto it = entries.find(key);
        return it == entries.end() ? std::vector<std::int64_t>{} : it->second;
    });
}

}  // namespace quillar
