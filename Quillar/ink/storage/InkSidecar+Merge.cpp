// Two sidecars of one paper and variant as one. The first is the base of the result and wins every tie.
#include <algorithm>
#include <unordered_set>

#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

namespace {

template <class Map>
auto valueIn(const Map& map, const std::string& key) -> std::optional<typename Map::mapped_type> {
    if (auto found = map.find(key); found != map.end()) return found->second;
    return std::nullopt;
}

// The later of a side's page time and tombstone for a key.
std::optional<TimePoint> latestEvent(const std::optional<InkSidecar::PageInk>& page,
                                     const std::optional<TimePoint>& tombstone) {
    if (page && tombstone) return std::max(page->updatedAt, *tombstone);
    if (page) return page->updatedAt;
    return tombstone;
}

// A tombstone at or after the side's page (or without a page) deletes the key.
bool deletes(const std::optional<InkSidecar::PageInk>& page, const std::optional<TimePoint>& tombstone) {
    return tombstone && (!page || *tombstone >= page->updatedAt);
}

// Per key the later date of the two; a missing date counts as the distant past.
void takeLaterDates(std::map<std::string, TimePoint>& result, const std::map<std::string, TimePoint>& other) {
    for (const auto& [key, date] : other) {
        auto [entry, inserted] = result.emplace(key, date);
        if (!inserted && date > entry->second) entry->second = date;
    }
}

// For every key of the key set: gone with the merged page; the second's entry when the merged page is the second's
// page and the second has one; else the result's stays.
template <class Value>
void followMergedPages(std::map<std::string, Value>& result, const std::map<std::string, Value>& second,
                       const std::set<std::string>& keys, const InkSidecar& merged, const InkSidecar& secondSidecar) {
    for (const auto& key : keys) {
        auto page = valueIn(merged.pages, key);
        if (!page) {
            result.erase(key);
            continue;
        }
        if (page == valueIn(secondSidecar.pages, key))
            if (auto entry = valueIn(second, key)) result[key] = std::move(*entry);
    }
}

}  // namespace

InkSidecar InkSidecar::merge(const InkSidecar& first, const InkSidecar& second) {
    // 1. The first is the base; the larger version.
    InkSidecar result = first;
    result.schemaVersion = std::max(first.schemaVersion, second.schemaVersion);

    // 2. Every page key either side knows as a page or a tombstone.
    std::set<std::string> keys;
    for (const auto* side : {&first, &second}) {
        for (const auto& [key, page] : side->pages) keys.insert(key);
        for (const auto& [key, date] : side->tombstones) keys.insert(key);
    }

    // 3. Per key, the side whose latest event is later; the first on a tie.
    for (const auto& key : keys) {
        auto p1 = valueIn(first.pages, key), p2 = valueIn(second.pages, key);
        auto t1 = valueIn(first.tombstones, key), t2 = valueIn(second.tombstones, key);
        auto l1 = latestEvent(p1, t1), l2 = latestEvent(p2, t2);
        if (l2 && (!l1 || *l2 > *l1)) {
            if (deletes(p2, t2)) {
                result.pages.erase(key);
                result.tombstones[key] = *t2;
            } else if (p2) {
                result.pages[key] = *p2;
                result.tombstones.erase(key);
            }
        } else if (l1 && deletes(p1, t1)) {
            result.pages.erase(key);
            result.tombstones[key] = *t1;
        }
    }

    // 4.
    result.updatedAt = std::max(first.updatedAt, second.updatedAt);

    // 5. Histories joined by id, newest first, the 200 newest kept.
    std::unordered_set<std::string> ids;
    for (const auto& entry : first.history) ids.insert(entry.id);
    for (const auto& entry : second.history)
        if (ids.insert(entry.id).second) result.history.push_back(entry);
    std::stable_sort(result.history.begin(), result.history.end(),
                     [](const InkHistoryEntry& a, const InkHistoryEntry& b) { return a.at > b.at; });
    if (result.history.size() > historyLimit) result.history.resize(historyLimit);

    // 6.
    if (!result.documentId) result.documentId = second.documentId;

    // 7.
    for (const auto& [key, identity] : second.blockIdentities) result.blockIdentities.emplace(key, identity);

    // 8, 9.
    takeLaterDates(result.migratedLegacyPages, second.migratedLegacyPages);
    takeLaterDates(result.sidecarAppliedAt, second.sidecarAppliedAt);

    // 10. Identities only where a page stays.
    std::erase_if(result.blockIdentities, [&](const auto& entry) { return !result.pages.contains(entry.first); });

    // 11.
    followMergedPages(result.strokeIDs, second.strokeIDs, keys, result, second);

    // 12, 13. Stroke tombstones, without the ids that are alive.
    takeLaterDates(result.strokeTombstones, second.strokeTombstones);
    std::unordered_set<std::string> alive;
    for (const auto& [key, map] : result.strokeIDs)
        for (const auto& [strokeKeyText, id] : map) alive.insert(id);
    std::erase_if(result.strokeTombstones, [&](const auto& entry) { return alive.contains(entry.first); });

    // 14. Bases combined.
    for (const auto& [key, basis] : second.readingBases) {
        auto [entry, inserted] = result.readingBases.emplace(key, basis);
        if (!inserted) entry->second = ReadingInkBasis::merged(entry->second, basis);
    }

    // 15. Where a page stays, retained records are taken back by the ink itself.
    for (auto entry = result.readingBases.begin(); entry != result.readingBases.end();) {
        if (!result.pages.contains(entry->first) || !entry->second.retained) {
            ++entry;
        } else if (entry->second.source == ReadingInkBasis::Source::retained()) {
            entry = result.readingBases.erase(entry);
        } else {
            entry->second.retained.reset();
            ++entry;
        }
    }

    // 16.
    followMergedPages(result.readingSpaces, second.readingSpaces, keys, result, second);
    followMergedPages(result.readingAnchorWidths, second.readingAnchorWidths, keys, result, second);

    // 17.
    return result;
}

}  // namespace quillar
