// Joining two copies of a paper's neutral ink document.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/ink/neutral/InkNeutralDocumentBuilder.h"

namespace quillar {

namespace {

void mergeTombstones(std::map<std::string, TimePoint>& held, const std::map<std::string, TimePoint>& incoming) {
    for (const auto& [id, date] : incoming) {
        auto [entry, inserted] = held.emplace(id, date);
        if (!inserted) entry->second = std::max(entry->second, date);
    }
}

void gatherPages(const InkNeutralDocument& document, const std::map<std::string, TimePoint>& tombstones,
                 InkNeutralDocumentBuilder::MergeTables& tables) {
    for (const auto& page : document.pdf) {
        auto& strokes = tables.pageStrokes[page.pageIndex];
        for (const auto& stroke : page.strokes) {
            if (tombstones.count(stroke.id)) continue;
            auto [held, inserted] = strokes.emplace(stroke.id, stroke);
            if (!inserted) held->second = InkNeutralStroke::preferred(held->second, stroke);
        }
    }
}

void gatherBuckets(const InkNeutralDocument& document, const std::map<std::string, TimePoint>& tombstones,
                   InkNeutralDocumentBuilder::MergeTables& tables) {
    for (const auto& entry : document.reading) {
        const std::int64_t number = entry.bucket;
        if (entry.identity) tables.identities.emplace(number, *entry.identity);
        if (entry.space) tables.spaces.emplace(number, *entry.space);
        if (entry.basis) {
            auto [held, inserted] = tables.bases.emplace(number, *entry.basis);
            if (!inserted) held->second = InkNeutralBasis::preferred(held->second, *entry.basis);
        }
        auto& strokes = tables.bucketStrokes[number];
        auto& widths = tables.strokeWidths[number];
        for (const auto& stroke : entry.strokes) {
            if (tombstones.count(stroke.id)) continue;
            auto [held, inserted] = strokes.emplace(stroke.id, stroke);
            if (inserted) {
                if (entry.anchorWidth) widths[stroke.id] = *entry.anchorWidth;
                continue;
            }
            const auto recorded = widths.find(stroke.id);
            InkNeutralStroke kept;
            if (recorded != widths.end() && entry.anchorWidth && recorded->second != *entry.anchorWidth &&
                !(held->second == stroke))
                // The copy written against the wider row saw more of the text; it wins.
                kept = *entry.anchorWidth > recorded->second ? stroke : held->second;
            else
                kept = InkNeutralStroke::preferred(held->second, stroke);
            if (kept == stroke && entry.anchorWidth) widths[stroke.id] = *entry.anchorWidth;
            held->second = std::move(kept);
        }
    }
    for (const auto& entry : document.reading) {
        if (!entry.anchorWidth) continue;
        auto [held, inserted] = tables.anchorWidths.emplace(entry.bucket, *entry.anchorWidth);
        if (!inserted) held->second = std::max(held->second, *entry.anchorWidth);
    }
}

std::vector<InkNeutralStroke> strokesInIdOrder(const std::map<std::string, InkNeutralStroke>& strokes) {
    std::vector<InkNeutralStroke> list;
    list.reserve(strokes.size());
    for (const auto& [id, stroke] : strokes) list.push_back(stroke);
    return list;
}

}  // namespace

InkNeutralDocument InkNeutralDocumentBuilder::merge(const InkNeutralDocument& a, const InkNeutralDocument& b) {
    std::map<std::string, TimePoint> tombstones = a.tombstones;
    mergeTombstones(tombstones, b.tombstones);

    MergeTables tables;
    gatherPages(a, tombstones, tables);
    gatherPages(b, tombstones, tables);
    gatherBuckets(a, tombstones, tables);
    gatherBuckets(b, tombstones, tables);

    const TimePoint updatedAt = std::max(a.updatedAt, b.updatedAt);
    collapseDuplicateStrokes(tables.pageStrokes, tombstones, updatedAt);
    collapseDuplicateStrokes(tables.bucketStrokes, tombstones, updatedAt);

    InkNeutralDocument merged;
    merged.schema = std::max(a.schema, b.schema);
    merged.fileId = a.fileId.empty() ? b.fileId : a.fileId;
    merged.documentId = a.documentId ? a.documentId : b.documentId;
    merged.contentSha1 = a.contentSha1 ? a.contentSha1 : b.contentSha1;
    merged.updatedAt = updatedAt;
    merged.tombstones = std::move(tombstones);

    if (a.readingState || b.readingState) {
        auto states = a.readingState.value_or(std::map<std::string, InkNeutralReadingState>{});
        if (b.readingState) {
            for (const auto& [device, y] : *b.readingState) {
                auto [held, inserted] = states.emplace(device, y);
                if (inserted) continue;
                const InkNeutralReadingState& x = held->second;
                bool takeY;
                if (x.updatedAt != y.updatedAt)
                    takeY = y.updatedAt > x.updatedAt;
                else if (x.pageCount != y.pageCount)
                    takeY = y.pageCount > x.pageCount;
                else
                    takeY = y.visitedPages.size() > x.visitedPages.size();
                if (takeY) held->second = y;
            }
        }
        merged.readingState = std::move(states);
    }
    merged.setPaperCard(InkNeutralPaperCard::merge(a.paperCard, b.paperCard));

    for (const auto& [pageIndex, strokes] : tables.pageStrokes)
        if (auto page = mergedPage(pageIndex, tables)) merged.pdf.push_back(std::move(*page));
    for (const auto& [number, strokes] : tables.bucketStrokes)
        if (auto bucket = mergedBucket(number, tables)) merged.reading.push_back(std::move(*bucket));
    return merged;
}

InkNeutralDocument InkNeutralDocumentBuilder::mergePreferringIdentities(const InkNeutralDocument& local,
                                                                        const InkNeutralDocument& pulled) {
    InkNeutralDocument merged = merge(local, pulled);
    std::map<std::int64_t, BlockInkIdentity> pulledIdentities;
    for (const auto& entry : pulled.reading)
        if (entry.identity) pulledIdentities.emplace(entry.bucket, *entry.identity);
    for (auto& bucket : merged.reading)
        if (auto found = pulledIdentities.find(bucket.bucket); found != pulledIdentities.end())
            bucket.identity = found->second;
    return merged;
}

void InkNeutralDocumentBuilder::collapseDuplicateStrokes(StrokeTable& strokes,
                                                         std::map<std::string, TimePoint>& tombstones,
                                                         TimePoint time) {
    for (auto& [number, byID] : strokes) {
        // Ids come in ascending order, so every group below lists its ids in that order too.
        std::unordered_map<std::size_t, std::vector<const std::string*>> byPointCount;
        for (const auto& [id, stroke] : byID)
            if (stroke.hasKeyableValues()) byPointCount[stroke.points.size()].push_back(&id);
        std::vector<std::string> removed;
        for (const auto& [count, ids] : byPointCount) {
            if (ids.size() < 2) continue;
            std::map<std::string, std::vector<const std::string*>> byContent;
            for (const std::string* id : ids) byContent[byID.at(*id).contentKey()].push_back(id);
            for (auto& [key, group] : byContent) {
                if (group.size() < 2) continue;
                std::sort(group.begin(), group.end(), [](auto* x, auto* y) { return *x < *y; });
                InkNeutralStroke& keeper = byID.at(*group.front());
                for (std::size_t i = 1; i < group.size(); ++i) {
                    const InkNeutralStroke& other = byID.at(*group[i]);
                    if (!keeper.zozuduKey && other.zozuduKey) keeper.zozuduKey = other.zozuduKey;
                    auto [held, inserted] = tombstones.emplace(other.id, time);
                    if (!inserted) held->second = std::max(held->second, time);
                    removed.push_back(*group[i]);
                }
            }
        }
        for (const auto& id : removed) byID.erase(id);
    }
}

std::optional<InkNeutralPage> InkNeutralDocumentBuilder::mergedPage(std::int64_t pageIndex,
                                                                    const MergeTables& tables) {
    auto found = tables.pageStrokes.find(pageIndex);
    if (found == tables.pageStrokes.end() || found->second.empty()) return std::nullopt;
    return InkNeutralPage{pageIndex, strokesInIdOrder(found->second)};
}

std::optional<InkNeutralBucket> InkNeutralDocumentBuilder::mergedBucket(std::int64_t bucket,
                                                                        const MergeTables& tables) {
    auto found = tables.bucketStrokes.find(bucket);
    if (found == tables.bucketStrokes.end() || found->second.empty()) return std::nullopt;
    InkNeutralBucket merged{.bucket = bucket, .strokes = strokesInIdOrder(found->second)};
    if (auto it = tables.identities.find(bucket); it != tables.identities.end()) merged.identity = it->second;
    if (auto it = tables.spaces.find(bucket); it != tables.spaces.end()) merged.space = it->second;
    if (auto it = tables.anchorWidths.find(bucket); it != tables.anchorWidths.end()) merged.anchorWidth = it->second;
    if (auto it = tables.bases.find(bucket); it != tables.bases.end()) merged.basis = it->second;
    return merged;
}

}  // namespace quillar
