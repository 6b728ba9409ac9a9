// The strokes reading mode draws on one row: those the placement table moved there, then the strokes of the row's
// own two buckets that the table does not already account for; and the two per-bucket tests this relies on.
#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/records/FNV1a.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/placement/InkNeutralStroke.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

std::optional<std::uint64_t> PageInkDocument::strokeContentHash(const platform::ink::Stroke& stroke) {
    return fnv1a64(std::string_view(InkNeutralStroke::of(stroke).contentKey()));
}

std::optional<ReadingInkSpace> PageInkDocument::memoizedReadingSpace(
    const Locked& s, Page bucket, const Drawing& drawing, std::map<Page, std::optional<ReadingInkSpace>>& memo) {
    if (auto it = memo.find(bucket); it != memo.end()) return it->second;
    std::optional<ReadingInkSpace> space;
    if (auto it = s.readingSpaceCache.find(bucket); it != s.readingSpaceCache.end())
        space = it->second;
    else if (drawingHasOffsetSpaceStrokes(drawing))
        space = ReadingInkSpace::textFixed;
    memo[bucket] = space;
    return space;
}

bool PageInkDocument::drawsBucketNatively(const Locked& s, Page bucket, const std::optional<std::string>& rowText,
                                          const std::optional<InkPlacementResolver::CardRegion>& card) {
    if (s.sessionNativeBuckets.count(bucket)) return true;
    if (auto it = s.blockIdentityCache.find(bucket); it != s.blockIdentityCache.end()) {
        const BlockInkIdentity& identity = it->second;
        // A split block with a long neighbour: its ink may belong to another part of the block.
        if (identity.blockID.find('#') != std::string::npos &&
            (identity.previousLongBlockID || identity.nextLongBlockID))
            return false;
    }
    const auto basis = s.readingBasisCache.find(bucket);
    if (rowText && basis != s.readingBasisCache.end()) {
        auto written = basis->second.writtenText();
        if (written && *written != *rowText) return false;
    }
    if (!card) return true;
    std::optional<ReadingInkBasis> seen;
    if (basis != s.readingBasisCache.end()) seen = basis->second.matchingContent(s.openContentSha1Cache);
    auto verdict = InkPlacementResolver::cardFrame(seen, *card);
    // Without a resolver there is no evidence that the card moved: the ink stays where it was written.
    if (!verdict) return true;
    using CardFrame = InkPlacementResolver::CardFrame;
    return *verdict == CardFrame::region || *verdict == CardFrame::split || *verdict == CardFrame::shown;
}

std::vector<ReadingInkDrawnStroke> PageInkDocument::drawnStrokes(
    const std::string& rowId, const std::optional<std::string>& rowText,
    const std::optional<InkPlacementResolver::CardRegion>& card) const {
    return caches_->withLock([&](const Locked& s) {
        std::vector<ReadingInkDrawnStroke> result;
        std::map<Page, std::optional<ReadingInkSpace>> spaces;
        std::map<Page, std::set<std::string>> drawnKeys;  // per bucket
        std::set<std::string> drawnIDs;
        std::set<Page> placedBuckets;
        std::vector<platform::ink::Stroke> placedStrokes;
        const Drawing empty;
        auto drawingOf = [&](Page bucket) -> const Drawing& {
            auto it = s.drawingCache.find(bucket);
            return it == s.drawingCache.end() ? empty : it->second;
        };
        auto idOf = [&](Page bucket, const std::string& key) -> std::optional<std::string> {
            auto ids = s.strokeIDCache.find(bucket);
            if (ids == s.strokeIDCache.end()) return std::nullopt;
            auto id = ids->second.find(key);
            if (id == ids->second.end()) return std::nullopt;
            return id->second;
        };

        const auto& table = s.placementTable;
        if (table) {
            if (auto entries = table->drawn.find(rowId); entries != table->drawn.end()) {
                for (const auto& entry : entries->second) {
                    const Drawing& drawing = drawingOf(entry.bucket);
                    const auto& strokes = drawing.strokes();
                    if (entry.index < 0 || std::size_t(entry.index) >= strokes.size()) continue;
                    const auto& stored = strokes[std::size_t(entry.index)];
                    auto moved = InkPlacementResolver::placeStroke(entry.placement, stored);
                    if (!moved) continue;
                    result.push_back({*moved, stored, entry.bucket,
                                      memoizedReadingSpace(s, entry.bucket, drawing, spaces), entry.placement});
                    const std::string key = strokeKey(stored);
                    drawnKeys[entry.bucket].insert(key);
                    if (auto id = idOf(entry.bucket, key)) drawnIDs.insert(*id);
                    placedBuckets.insert(entry.bucket);
                    placedStrokes.push_back(stored);
                }
            }
        }

        std::optional<std::unordered_set<std::uint64_t>> foreignHashes;  // computed once, when needed
        for (Page bucket : readingRowBuckets(rowId)) {
            const Drawing& drawing = drawingOf(bucket);
            if (drawing.strokes().empty()) continue;
            std::optional<std::uint64_t> tableEpoch;
            if (table) {
                if (auto epoch = table->epochs.find(bucket); epoch != table->epochs.end()) tableEpoch = epoch->second;
            }
            bool native;
            if (tableEpoch) {
                // At the bucket's current version the table covers it; at another only native-only ink is drawn.
                native = *tableEpoch != s.contentVersion(bucket) && table->nativeOnly.count(bucket) > 0;
            } else {
                native = drawsBucketNatively(s, bucket, rowText, card);
            }
            if (!native) continue;
            const bool otherBucketsPlaced =
                std::any_of(placedBuckets.begin(), placedBuckets.end(), [&](Page b) { return b != bucket; });
            if (otherBucketsPlaced && !foreignHashes) {
                foreignHashes.emplace();
                for (const auto& stroke : placedStrokes)
                    if (auto hash = strokeContentHash(stroke)) foreignHashes->insert(*hash);
            }
            const auto space = memoizedReadingSpace(s, bucket, drawing, spaces);
            for (const auto& stroke : drawing.strokes()) {
                const std::string key = strokeKey(stroke);
                if (drawnKeys[bucket].count(key)) continue;
                auto id = idOf(bucket, key);
                if (id && (s.strokeTombstoneCache.count(*id) || drawnIDs.count(*id))) continue;
                if (otherBucketsPlaced) {
                    auto hash = strokeContentHash(stroke);
                    if (hash && foreignHashes->count(*hash)) continue;
                }
                result.push_back({stroke, stroke, bucket, space, std::nullopt});
            }
        }
        return result;
    });
}

}  // namespace quillar
