// Carrying reading ink of the older reading variant ("-reading2") into the current reading package. The older
// package is only read; what was carried over is recorded per legacy bucket and page time, so a page is carried again
// only when the older package holds a later version of it.
#include <algorithm>
#include <array>
#include <set>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/InkStore.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::standardizedPath;
using platform::ink::Drawing;

namespace {

std::string packageName(const fs::path& package) { return fs::path(standardizedPath(package)).filename().string(); }

// Copies `key`'s entry of `from` into `into`, or removes it there when `from` has none.
template <typename Map>
void restoreEntry(Map& into, const Map& from, const typename Map::key_type& key) {
    if (auto found = from.find(key); found != from.end())
        into.insert_or_assign(key, found->second);
    else
        into.erase(key);
}

}  // namespace

std::vector<InkStore::LegacyReadingPage> InkStore::legacyReadingPages(const std::string& fileId,
                                                                       const std::optional<fs::path>& pdfURL,
                                                                       InkStore& legacyStore) {
    // Loaded first and on its own: holding both stores at once could deadlock against a caller holding them the
    // other way round.
    const InkSidecar legacy = legacyStore.load(fileId, pdfURL);

    std::lock_guard lock(mutex_);
    const InkSidecar& current = loadLocked(fileId, pdfURL);
    std::vector<LegacyReadingPage> pages;
    for (const auto& [key, page] : legacy.pages) {
        if (legacy.tombstones.contains(key)) continue;
        const auto bucket = InkSidecar::pageNumber(key);
        if (!bucket) continue;
        if (auto migrated = current.migratedLegacyPages.find(key);
            migrated != current.migratedLegacyPages.end() && migrated->second >= page.updatedAt)
            continue;
        pages.push_back({*bucket, page.drawingData, page.updatedAt});
    }
    std::stable_sort(pages.begin(), pages.end(),
                     [](const auto& a, const auto& b) { return a.legacyBucket < b.legacyBucket; });
    return pages;
}

InkSidecar InkStore::migrateLegacyReadingPages(const std::vector<LegacyReadingPage>& pages, const std::string& fileId,
                                               const std::optional<fs::path>& pdfURL, const LegacyPlan& plan) {
    std::lock_guard lock(mutex_);
    if (pages.empty()) return loadLocked(fileId, pdfURL);
    const InkSidecar loaded = loadLocked(fileId, pdfURL);
    const fs::path package = packageURLLocked(fileId, pdfURL);
    auto targetOf = [&](std::int64_t legacyBucket) {
        auto target = plan ? plan(legacyBucket) : std::nullopt;
        return target ? *target : LegacyTarget{legacyBucket, std::nullopt};
    };

    InkSidecar sidecar = loaded;
    std::vector<const LegacyReadingPage*> migrated;
    for (const LegacyReadingPage& page : pages) {
        const std::string legacyKey = InkSidecar::pageKey(page.legacyBucket);
        // Two settlements may have collected the same pages before either migrated them: the second must not
        // append the strokes again.
        if (auto recorded = sidecar.migratedLegacyPages.find(legacyKey);
            recorded != sidecar.migratedLegacyPages.end() && recorded->second >= page.updatedAt)
            continue;
        Drawing legacyDrawing;
        try {
            legacyDrawing = Drawing::decode(page.drawingData);
        } catch (const std::exception&) {
            // One unreadable page (another program's format, a damaged file) must not hold back the others; it
            // stays unrecorded and is offered again by the next settlement.
            DiagnosticsLog::appendFailure("ink", "legacy reading ink unreadable in " + packageName(package),
                                          "bucket " + legacyKey);
            continue;
        }

        const LegacyTarget target = targetOf(page.legacyBucket);
        const std::string key = InkSidecar::pageKey(target.bucket);
        const auto existing = sidecar.pages.find(key);
        Drawing drawing = legacyDrawing;
        if (existing != sidecar.pages.end() && !sidecar.tombstones.contains(key)) {
            try {
                const Drawing held = Drawing::decode(existing->second.drawingData);
                std::vector<platform::ink::Stroke> strokes = held.strokes();
                strokes.insert(strokes.end(), legacyDrawing.strokes().begin(), legacyDrawing.strokes().end());
                drawing = Drawing(std::move(strokes));
            } catch (const std::exception&) {
                drawing = legacyDrawing;  // unreadable ink at the target gives way to the legacy page
            }
        }
        const TimePoint pageTime =
            existing != sidecar.pages.end() ? std::max(existing->second.updatedAt, page.updatedAt) : page.updatedAt;

        sidecar.tombstones.erase(key);
        sidecar.pages.insert_or_assign(key, InkSidecar::PageInk{pageTime, drawing.encode()});
        sidecar.setPageDrawing(drawing, key, {}, std::nullopt, pageTime, true);
        sidecar.updatedAt = pageTime;
        sidecar.schemaVersion = InkSidecar::currentSchemaVersion;
        if (target.identity) sidecar.blockIdentities.insert_or_assign(key, *target.identity);
        sidecar.migratedLegacyPages.insert_or_assign(legacyKey, page.updatedAt);
        sidecar.history.insert(sidecar.history.begin(),
                               InkHistoryEntry::make(now(), InkHistoryAction::migratedGeneration, target.bucket,
                                                     deviceLabel()));
        if (sidecar.history.size() > InkSidecar::historyLimit) sidecar.history.resize(InkSidecar::historyLimit);
        migrated.push_back(&page);
    }
    if (migrated.empty()) return loaded;

    std::set<std::int64_t> targets;
    for (const LegacyReadingPage* page : migrated) targets.insert(targetOf(page->legacyBucket).bucket);
    std::map<std::int64_t, std::optional<std::string>> previousBytes;
    for (std::int64_t bucket : targets)
        previousBytes[bucket] = files_->contentsIfReadable(pageFileURL(package, bucket), pageFileByteLimit);
    const OwedEntry owedBefore = owedEntry(package);

    try {
        replaceSidecarLocked(std::move(sidecar), pdfURL);
        return memory_.at(fileId);
    } catch (const std::exception& failure) {
        std::optional<InkSidecar> written;
        if (auto found = memory_.find(fileId); found != memory_.end()) written = found->second;
        memory_.insert_or_assign(fileId, loaded);
        setOwedEntry(package, owedBefore);

        std::set<std::int64_t> settled, unsettled;
        for (std::int64_t bucket : targets)
            (settlePageFileLocked(bucket, loaded, package, previousBytes[bucket]) ? settled : unsettled).insert(bucket);
        if (unsettled.empty() || !written) throw;

        // The buckets whose files went back must read as before the migration; the others stay migrated and owed.
        InkSidecar result = std::move(*written);
        for (std::int64_t bucket : settled) {
            const std::string key = InkSidecar::pageKey(bucket);
            std::set<std::string> strokeIds;
            using Tables = std::map<std::string, InkSidecar::StrokeIDMap>;
            for (const Tables* table : std::array<const Tables*, 2>{&result.strokeIDs, &loaded.strokeIDs})
                if (auto ids = table->find(key); ids != table->end())
                    for (const auto& [strokeKey, id] : ids->second) strokeIds.insert(id);
            for (const std::string& id : strokeIds) restoreEntry(result.strokeTombstones, loaded.strokeTombstones, id);
            restoreEntry(result.pages, loaded.pages, key);
            restoreEntry(result.tombstones, loaded.tombstones, key);
            restoreEntry(result.strokeIDs, loaded.strokeIDs, key);
            restoreEntry(result.blockIdentities, loaded.blockIdentities, key);
            restoreEntry(result.readingSpaces, loaded.readingSpaces, key);
            restoreEntry(result.readingAnchorWidths, loaded.readingAnchorWidths, key);
        }
        for (const LegacyReadingPage* page : migrated)
            if (settled.contains(targetOf(page->legacyBucket).bucket))
                restoreEntry(result.migratedLegacyPages, loaded.migratedLegacyPages,
                             InkSidecar::pageKey(page->legacyBucket));
        std::set<std::string> loadedHistory;
        for (const auto& entry : loaded.history) loadedHistory.insert(entry.id);
        std::erase_if(result.history, [&](const InkHistoryEntry& entry) {
            return entry.action == InkHistoryAction::migratedGeneration && settled.contains(entry.pageIndex) &&
                   !loadedHistory.contains(entry.id);
        });

        memory_.insert_or_assign(fileId, result);
        OwedEntry owed = owedEntry(package);
        if (!owed) owed.emplace();
        owed->insert(unsettled.begin(), unsettled.end());
        setOwedEntry(package, owed);
        DiagnosticsLog::appendFailure("ink", "legacy reading ink not written in " + packageName(package),
                                      failure.what());
        return result;
    }
}

}  // namespace quillar
