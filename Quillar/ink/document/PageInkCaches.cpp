#include "Quillar/ink/document/PageInkCaches.h"

#include "Quillar/ink/document/PageInkExchange.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

using platform::ink::Drawing;
using Page = PageInkCaches::Page;

namespace {

template <class Map>
std::uint64_t entryOrZero(const Map& map, Page page) {
    auto found = map.find(page);
    return found == map.end() ? 0 : found->second;
}

// Makes `target`'s entry for the page what `source` has (none included).
template <class Map>
void keepEntry(Map& target, const Map& source, Page page) {
    if (auto found = source.find(page); found != source.end())
        target.insert_or_assign(page, found->second);
    else
        target.erase(page);
}

template <class Map>
std::optional<typename Map::mapped_type> lookup(const Map& map, Page page) {
    auto found = map.find(page);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

// ---- guarded fields

std::uint64_t PageInkCaches::Locked::writeEpoch(Page page) const { return entryOrZero(writeEpochByPage, page); }

std::uint64_t PageInkCaches::Locked::contentVersion(Page page) const {
    return entryOrZero(contentVersionByPage, page);
}

std::uint64_t PageInkCaches::Locked::renewContentVersion(Page page) {
    contentVersionCounter += 1;
    contentVersionByPage[page] = contentVersionCounter;
    return contentVersionCounter;
}

std::uint64_t PageInkCaches::Locked::advanceWriteEpoch(Page page) { return writeEpochByPage[page] += 1; }

void PageInkCaches::Locked::updateBucketAttributes(Page bucket, const std::optional<BlockInkIdentity>& identity,
                                                   const std::optional<ReadingInkSpace>& space,
                                                   const std::optional<double>& anchorWidth) {
    BucketAttributes merged = lookup(lastKnownAttributes, bucket).value_or(BucketAttributes{});
    if (identity)
        merged.identity = identity;
    else if (auto cached = lookup(blockIdentityCache, bucket))
        merged.identity = cached;
    if (space)
        merged.space = space;
    else if (auto cached = lookup(readingSpaceCache, bucket))
        merged.space = cached;
    if (anchorWidth) merged.anchorWidth = anchorWidth;
    lastKnownAttributes.insert_or_assign(bucket, std::move(merged));
}

void PageInkCaches::Locked::noteSessionNativeBucket(Page bucket) {
    if (!placementTable) return;
    auto epoch = placementTable->epochs.find(bucket);
    if (epoch == placementTable->epochs.end() || epoch->second != contentVersion(bucket)) return;
    if (placementTable->nativeOnly.contains(bucket)) sessionNativeBuckets.insert(bucket);
}

void PageInkCaches::Locked::refreshBucketCaches(const std::vector<Page>& buckets, const InkSidecar& sidecar) {
    for (Page n : buckets) {
        const std::string key = InkSidecar::pageKey(n);
        const bool live = sidecar.pages.contains(key) && !sidecar.tombstones.contains(key);
        if (!live) {
            strokeIDCache.erase(n);
            blockIdentityCache.erase(n);
        } else {
            if (auto ids = sidecar.strokeIDs.find(key); ids != sidecar.strokeIDs.end())
                strokeIDCache.insert_or_assign(n, ids->second);
            else
                strokeIDCache.erase(n);
            if (auto identity = sidecar.blockIdentities.find(key); identity != sidecar.blockIdentities.end())
                blockIdentityCache.insert_or_assign(n, identity->second);
            std::optional<double> width;
            if (auto found = sidecar.readingAnchorWidths.find(key); found != sidecar.readingAnchorWidths.end())
                width = found->second;
            updateBucketAttributes(n, std::nullopt, std::nullopt, width);
        }
        if (auto basis = sidecar.readingBases.find(key); basis != sidecar.readingBases.end())
            readingBasisCache.insert_or_assign(n, basis->second);
        else
            readingBasisCache.erase(n);
    }
    strokeTombstoneCache.clear();
    for (const auto& entry : sidecar.strokeTombstones) strokeTombstoneCache.insert(entry.first);
}

// ---- rebuild

std::pair<std::map<Page, std::uint64_t>, std::uint64_t> PageInkCaches::epochSnapshot() const {
    std::lock_guard lock(cacheLock_);
    return {locked_.writeEpochByPage, locked_.cacheRebuilds};
}

void PageInkCaches::rebuild(const InkSidecar& sidecar, std::map<Page, Drawing> drawings,
                            const std::optional<std::pair<std::map<Page, std::uint64_t>, std::uint64_t>>& editedSince) {
    // The tables of the sidecar, built before the lock is taken; keys that are not whole numbers count for nothing.
    std::map<Page, BlockInkIdentity> identities;
    std::map<Page, ReadingInkSpace> spaces;
    std::map<Page, InkSidecar::StrokeIDMap> strokeIDs;
    std::map<Page, ReadingInkBasis> bases;
    std::map<Page, double> widths;
    for (const auto& [key, identity] : sidecar.blockIdentities)
        if (auto n = InkSidecar::pageNumber(key); n && drawings.contains(*n)) identities.insert_or_assign(*n, identity);
    for (const auto& [key, raw] : sidecar.readingSpaces) {
        auto n = InkSidecar::pageNumber(key);
        auto space = enumFromRawValue(std::type_identity<ReadingInkSpace>{}, raw);
        if (n && space && drawings.contains(*n)) spaces.insert_or_assign(*n, *space);
    }
    for (const auto& [key, ids] : sidecar.strokeIDs)
        if (auto n = InkSidecar::pageNumber(key); n && drawings.contains(*n)) strokeIDs.insert_or_assign(*n, ids);
    for (const auto& [key, basis] : sidecar.readingBases)
        if (auto n = InkSidecar::pageNumber(key)) bases.insert_or_assign(*n, basis);
    for (const auto& [key, width] : sidecar.readingAnchorWidths)
        if (auto n = InkSidecar::pageNumber(key); n && drawings.contains(*n)) widths.insert_or_assign(*n, width);
    std::set<std::string> strokeTombstones;
    for (const auto& entry : sidecar.strokeTombstones) strokeTombstones.insert(entry.first);

    std::lock_guard lock(cacheLock_);
    Locked& s = locked_;

    // Pages edited since the load began: their epoch moved, and not by a rebuild (one in between renumbered every
    // epoch, and its epochsAtLastRebuild says where each page stood).
    std::map<Page, std::uint64_t> kept;  // page → the epoch it had before the edit
    if (editedSince) {
        const auto& baseline = s.cacheRebuilds == editedSince->second ? editedSince->first : s.epochsAtLastRebuild;
        for (const auto& [page, epoch] : s.writeEpochByPage)
            if (epoch != entryOrZero(baseline, page)) kept.emplace(page, entryOrZero(baseline, page));
    }
    for (const auto& entry : kept) {
        const Page page = entry.first;
        keepEntry(drawings, s.drawingCache, page);
        keepEntry(identities, s.blockIdentityCache, page);
        keepEntry(spaces, s.readingSpaceCache, page);
        keepEntry(strokeIDs, s.strokeIDCache, page);
        keepEntry(bases, s.readingBasisCache, page);
        widths.erase(page);
    }

    std::map<Page, BlockInkIdentity> attributeIdentities;
    std::map<Page, ReadingInkSpace> attributeSpaces;
    for (const auto& [page, identity] : identities)
        if (!kept.contains(page)) attributeIdentities.emplace(page, identity);
    for (const auto& [page, space] : spaces)
        if (!kept.contains(page)) attributeSpaces.emplace(page, space);

    s.drawingCache = std::move(drawings);
    s.pageCountCache = std::int64_t(s.drawingCache.size());
    s.blockIdentityCache = std::move(identities);
    s.readingSpaceCache = std::move(spaces);
    s.strokeIDCache = std::move(strokeIDs);
    s.strokeTombstoneCache = std::move(strokeTombstones);
    s.readingBasisCache = std::move(bases);

    for (const auto& [page, identity] : attributeIdentities) s.lastKnownAttributes[page].identity = identity;
    for (const auto& [page, space] : attributeSpaces) s.lastKnownAttributes[page].space = space;
    for (const auto& [page, width] : widths) s.lastKnownAttributes[page].anchorWidth = width;

    std::set<Page> renewed;
    for (const auto& entry : s.contentVersionByPage) renewed.insert(entry.first);
    for (const auto& entry : s.drawingCache) renewed.insert(entry.first);
    for (Page page : renewed)
        if (!kept.contains(page)) s.renewContentVersion(page);

    std::erase_if(s.undoneStrokesByPage, [&](const auto& entry) { return !kept.contains(entry.first); });

    for (auto& [page, epoch] : s.writeEpochByPage)
        if (!kept.contains(page)) epoch += 1;
    for (const auto& entry : s.drawingCache) s.writeEpochByPage.emplace(entry.first, 1);

    s.cacheRebuilds += 1;
    s.epochsAtLastRebuild = s.writeEpochByPage;
    for (const auto& [page, before] : kept) {
        if (before == 0)
            s.epochsAtLastRebuild.erase(page);
        else
            s.epochsAtLastRebuild[page] = before;
    }
}

// ---- any thread

Drawing PageInkCaches::drawing(Page page) const {
    std::lock_guard lock(cacheLock_);
    return lookup(locked_.drawingCache, page).value_or(Drawing());
}

std::vector<std::pair<Page, std::string>> PageInkCaches::inkedPageData() const {
    std::map<Page, Drawing> drawings;
    {
        std::lock_guard lock(cacheLock_);
        drawings = locked_.drawingCache;
    }
    std::vector<std::pair<Page, std::string>> data;
    for (const auto& [page, drawing] : drawings)
        if (!drawing.empty()) data.emplace_back(page, drawing.encode());
    return data;
}

std::uint64_t PageInkCaches::contentVersion(Page page) const {
    std::lock_guard lock(cacheLock_);
    return locked_.contentVersion(page);
}

std::uint64_t PageInkCaches::writeEpoch(Page page) const {
    std::lock_guard lock(cacheLock_);
    return locked_.writeEpoch(page);
}

InkSidecar::StrokeIDMap PageInkCaches::strokeIDs(Page bucket) const {
    std::lock_guard lock(cacheLock_);
    return lookup(locked_.strokeIDCache, bucket).value_or(InkSidecar::StrokeIDMap{});
}

std::optional<ReadingInkSpace> PageInkCaches::readingSpace(Page bucket) const {
    std::lock_guard lock(cacheLock_);
    return lookup(locked_.readingSpaceCache, bucket);
}

std::optional<ReadingInkBasis> PageInkCaches::readingBasis(Page bucket) const {
    std::lock_guard lock(cacheLock_);
    return lookup(locked_.readingBasisCache, bucket);
}

std::optional<ReadingInkBasis> PageInkCaches::currentReadingBasis(Page bucket) const {
    std::optional<ReadingInkBasis> basis;
    std::optional<std::string> contentSha1;
    {
        std::lock_guard lock(cacheLock_);
        basis = lookup(locked_.readingBasisCache, bucket);
        contentSha1 = locked_.openContentSha1Cache;
    }
    if (!basis) return std::nullopt;
    return basis->matchingContent(contentSha1);
}

std::optional<BlockInkIdentity> PageInkCaches::blockIdentity(Page bucket) const {
    std::lock_guard lock(cacheLock_);
    if (auto identity = lookup(locked_.blockIdentityCache, bucket)) return identity;
    if (auto basis = locked_.readingBasisCache.find(bucket); basis != locked_.readingBasisCache.end())
        return basis->second.identity;
    return std::nullopt;
}

std::optional<std::string> PageInkCaches::strokeID(const platform::ink::Stroke& stroke, Page bucket) const {
    const auto ids = strokeIDs(bucket);
    if (ids.empty()) return std::nullopt;
    if (auto found = ids.find(strokeKey(stroke)); found != ids.end()) return found->second;
    // Keys are stored for strokes as they read back from their bytes.
    const Drawing alone({stroke});
    Drawing stored = alone;
    try {
        stored = Drawing::decode(alone.encode());
    } catch (const std::exception&) {
    }
    if (stored.strokes().empty()) return std::nullopt;
    if (auto found = ids.find(strokeKey(stored.strokes().front())); found != ids.end()) return found->second;
    return std::nullopt;
}

std::map<std::string, BlockInkIdentity> PageInkCaches::exportedBlockIdentities() const {
    std::lock_guard lock(cacheLock_);
    std::map<std::string, BlockInkIdentity> exported;
    for (const auto& [bucket, identity] : locked_.blockIdentityCache)
        if (locked_.drawingCache.contains(bucket)) exported.emplace(InkSidecar::pageKey(bucket), identity);
    return exported;
}

std::map<std::string, std::string> PageInkCaches::exportedReadingSpaces() const {
    std::lock_guard lock(cacheLock_);
    std::map<std::string, std::string> exported;
    for (const auto& [bucket, space] : locked_.readingSpaceCache)
        if (locked_.drawingCache.contains(bucket))
            exported.emplace(InkSidecar::pageKey(bucket), std::string(rawValue(space)));
    return exported;
}

std::map<std::string, ReadingInkBasis> PageInkCaches::exportedReadingBases() const {
    std::lock_guard lock(cacheLock_);
    std::map<std::string, ReadingInkBasis> exported;
    for (const auto& [bucket, basis] : locked_.readingBasisCache) exported.emplace(InkSidecar::pageKey(bucket), basis);
    return exported;
}

std::vector<PageInkCaches::PageSummary> PageInkCaches::inkedPageSummaries() const {
    std::map<Page, Drawing> drawings;
    {
        std::lock_guard lock(cacheLock_);
        drawings = locked_.drawingCache;
    }
    std::vector<PageSummary> summaries;
    for (const auto& [page, drawing] : drawings)
        if (!drawing.empty()) summaries.push_back({page, drawing.strokes().size(), dominantColors(drawing, 3)});
    return summaries;
}

}  // namespace quillar
