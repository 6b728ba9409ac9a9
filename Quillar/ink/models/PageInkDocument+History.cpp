// Installing a drawing that was not drawn on a canvas just now (undo and redo, ink sync, strokes removed elsewhere) as
// a page's drawing: a history step. It keeps the undone-strokes filter and the bucket bookkeeping in step, hands the
// drawing to every canvas and saves the page on a task of its own, without an undo edit.
//
// In the reading variant one stroke may be shown in several buckets (a copy on another row) and strokes keep stable
// ids; a step that removes strokes from one bucket removes the same strokes from the others, by id or by stroke key.
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

namespace {

using platform::ink::Drawing;
using platform::ink::Stroke;

// The key a stroke has once stored and read back, which is how stroke ids are keyed.
std::string storedStrokeKey(const Stroke& stroke) {
    const Drawing alone({stroke});
    Drawing stored = alone;
    try {
        stored = Drawing::decode(alone.encode());
    } catch (const std::exception&) {
    }
    return stored.strokes().empty() ? strokeKey(stroke) : strokeKey(stored.strokes().front());
}

}  // namespace

std::set<std::string> PageInkDocument::applyHistory(const std::string& bytes, Page page,
                                                    std::optional<TimePoint> time) {
    Drawing next;
    if (!bytes.empty()) {
        try {
            next = Drawing::decode(bytes);
        } catch (const std::exception&) {
            setLastPersistError(L10nCatalog::localizedText("integrity.error.ink_history_unreadable"));
            return {};
        }
    }

    isApplyingHistory_ = true;
    Drawing current;
    std::set<std::string> removed;
    std::optional<BucketAttributes> restored;
    std::uint64_t epoch = 0;
    caches_->withLock([&](Locked& s) {
        if (auto found = s.drawingCache.find(page); found != s.drawingCache.end()) current = found->second;
        noteUndoneStrokes(s, current, next, page);
        if (variant_ == Variant::reading && !current.empty()) {
            if (auto ids = s.strokeIDCache.find(page); ids != s.strokeIDCache.end() && !ids->second.empty()) {
                const auto keys = strokeKeys(next);
                const std::set<std::string> kept(keys.begin(), keys.end());
                for (const auto& stroke : current.strokes()) {
                    const std::string key = strokeKey(stroke);
                    if (kept.contains(key)) continue;
                    auto id = ids->second.find(key);
                    if (id == ids->second.end()) id = ids->second.find(storedStrokeKey(stroke));
                    if (id != ids->second.end()) removed.insert(id->second);
                }
            }
        }
        s.noteSessionNativeBucket(page);
        if (!next.empty()) {
            s.drawingCache.insert_or_assign(page, next);
            // A bucket whose identity and space went with its last stroke gets them back with its ink.
            const bool missingIdentity = !s.blockIdentityCache.contains(page);
            const bool missingSpace = !s.readingSpaceCache.contains(page);
            auto known = s.lastKnownAttributes.find(page);
            if ((missingIdentity || missingSpace) && known != s.lastKnownAttributes.end()) {
                if (missingIdentity && known->second.identity)
                    s.blockIdentityCache.insert_or_assign(page, *known->second.identity);
                if (missingSpace && known->second.space)
                    s.readingSpaceCache.insert_or_assign(page, *known->second.space);
                restored = known->second;
            }
        } else {
            s.drawingCache.erase(page);
        }
        s.pageCountCache = std::int64_t(s.drawingCache.size());
        epoch = s.advanceWriteEpoch(page);
        s.renewContentVersion(page);
    });
    isApplyingHistory_ = false;

    // The next save of the page writes the restored attributes into the sidecar again.
    if (restored)
        setPendingAttributes(page, {.identity = restored->identity, .space = restored->space,
                                    .anchorWidth = restored->anchorWidth, .basis = std::nullopt},
                             true);
    pushDrawingToCanvases(next, page);
    if (current.empty() != next.empty()) advanceInkPresenceRevision();
    schedulePlacementRefresh();
    MainQueue::shared().post([self = QPointer<PageInkDocument>(this), next, page, epoch, time] {
        if (self) self->schedulePersist(next, page, epoch, time);
    });
    return removed;
}

void PageInkDocument::propagateStrokeRemovals(const std::set<std::string>& ids,
                                              const std::map<Page, std::set<std::string>>& keysByBucket,
                                              const std::set<Page>& handled) {
    if (variant_ != Variant::reading || (ids.empty() && keysByBucket.empty())) return;
    const auto reduced = caches_->withLock(
        [&](const Locked& s) { return bucketsWithoutStrokes(s, handled, ids, keysByBucket); });
    for (const auto& [bucket, drawing] : reduced) applyHistory(drawing.empty() ? std::string() : drawing.encode(), bucket);
}

std::vector<std::pair<PageInkDocument::Page, PageInkDocument::Drawing>> PageInkDocument::bucketsWithoutStrokes(
    const Locked& s, const std::set<Page>& handled, const std::set<std::string>& ids,
    const std::map<Page, std::set<std::string>>& keysByBucket) {
    static const InkSidecar::StrokeIDMap noIDs;
    static const std::set<std::string> noKeys;
    std::vector<std::pair<Page, Drawing>> result;
    for (const auto& [bucket, drawing] : s.drawingCache) {  // ascending
        if (handled.contains(bucket)) continue;
        auto foundIDs = s.strokeIDCache.find(bucket);
        const auto& idsOfBucket = foundIDs == s.strokeIDCache.end() ? noIDs : foundIDs->second;
        bool byId = false;
        if (!ids.empty())
            for (const auto& entry : idsOfBucket)
                if (ids.contains(entry.second)) {
                    byId = true;
                    break;
                }
        auto foundKeys = keysByBucket.find(bucket);
        const auto& byKey = foundKeys == keysByBucket.end() ? noKeys : foundKeys->second;
        if (!byId && byKey.empty()) continue;
        std::vector<Stroke> kept;
        kept.reserve(drawing.strokes().size());
        for (const auto& stroke : drawing.strokes()) {
            const std::string key = strokeKey(stroke);
            if (byKey.contains(key)) continue;
            if (byId) {
                auto id = idsOfBucket.find(key);
                if (id != idsOfBucket.end() && ids.contains(id->second)) continue;
            }
            kept.push_back(stroke);
        }
        if (kept.size() < drawing.strokes().size()) result.emplace_back(bucket, Drawing(std::move(kept)));
    }
    return result;
}

void PageInkDocument::clearInk(Page page) {
    if (variant_ != Variant::reading) return changePage(page, Drawing());

    const Drawing drawing = this->drawing(page);
    std::shared_ptr<const ReadingInkPlacementTable> table;
    if (Preferences::readingInkPlacementEnabled())
        table = caches_->withLock([](const Locked& s) { return s.placementTable; });

    std::set<std::string> keepKeys;
    std::map<Page, std::set<std::string>> removeKeys;
    if (table)
        for (const auto& [copy, source] : table->copySources) {
            if (copy.bucket == source.bucket) continue;
            auto memo = table->memo.find(copy.bucket);
            if (memo == table->memo.end()) continue;
            auto fingerprint = memo->second.fingerprints.find(copy.index);
            if (fingerprint == memo->second.fingerprints.end()) continue;
            if (copy.bucket == page) keepKeys.insert(fingerprint->second);       // a copy shown here stays
            if (source.bucket == page) removeKeys[copy.bucket].insert(fingerprint->second);  // our copies elsewhere go
        }

    std::vector<Stroke> kept;
    std::set<std::string> ids;
    for (const auto& stroke : drawing.strokes()) {
        if (keepKeys.contains(strokeKey(stroke))) {
            kept.push_back(stroke);
            continue;
        }
        if (auto id = strokeID(stroke, page)) ids.insert(*id);
    }
    propagateStrokeRemovals(ids, removeKeys, {page});
    changePage(page, Drawing(std::move(kept)));
}

}  // namespace quillar
