// Stroke ids and page erases: every stored stroke gets an id once and keeps it while it exists; a stroke that
// disappears has its id tombstoned, an erased page is tombstoned itself. Sync, merges and backups tell from these a
// stroke that was removed from one that was never seen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "Platform/crypto/Digest.h"
#include "Platform/ink/DrawingDecodeError.h"
#include "Quillar/ink/placement/ULID.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

using platform::ink::Drawing;
using platform::ink::DrawingDecodeError;
using platform::ink::Stroke;

namespace {

// The drawing as a later reader of its stored bytes sees it, so that stroke keys are the keys that reader computes.
// A drawing whose bytes do not decode again is used as given.
Drawing reencoded(const Drawing& drawing) {
    try {
        return Drawing::decode(drawing.encode());
    } catch (const DrawingDecodeError&) {
        return drawing;
    }
}

std::optional<Drawing> decoded(std::string_view bytes) {
    try {
        return Drawing::decode(bytes);
    } catch (const DrawingDecodeError&) {
        return std::nullopt;
    }
}

// A coordinate times 100, rounded half away from zero. Drawings keep coordinates within ±1e9, so the product is
// always finite and far inside 64 bits.
long long centi(double coordinate) { return std::llround(coordinate * 100); }

}  // namespace

std::string deterministicStrokeID(const Stroke& stroke, std::string_view pageKey) {
    auto colour = strokeColorComponents(stroke.ink().color);
    std::string text(pageKey);
    text += '|';
    text += std::to_string(colour.red) + ',' + std::to_string(colour.green) + ',' + std::to_string(colour.blue);
    text += '|';
    for (const auto& point : stroke.path().points()) {
        text += std::to_string(centi(point.location.x));
        text += ',';
        text += std::to_string(centi(point.location.y));
        text += ';';
    }
    auto digest = platform::sha256(text);
    std::string id = "C";
    char hex[3];
    for (int i = 0; i < 13; ++i) {
        std::snprintf(hex, sizeof hex, "%02X", unsigned(digest[i]));
        id += hex;
    }
    id.pop_back();  // 26 digits, of which 25 are kept
    return id;
}

void InkSidecar::setPageDrawing(const Drawing& drawing, const std::string& pageKey, const StrokeIDMap& knownIDs,
                                const std::optional<std::vector<std::string>>& orderedIDs, TimePoint time,
                                bool deterministic) {
    const Drawing stored = reencoded(drawing);
    const auto& strokes = stored.strokes();
    std::vector<std::string> keys;
    keys.reserve(strokes.size());
    for (const auto& stroke : strokes) keys.push_back(strokeKey(stroke));

    StrokeIDMap known = knownIDs;
    if (orderedIDs && orderedIDs->size() == keys.size())
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!(*orderedIDs)[i].empty()) known[keys[i]] = (*orderedIDs)[i];

    StrokeIDMap current;
    if (auto found = strokeIDs.find(pageKey); found != strokeIDs.end()) current = found->second;

    const std::unordered_set<std::string> present(keys.begin(), keys.end());
    for (auto entry = current.begin(); entry != current.end();) {
        if (present.contains(entry->first)) {
            ++entry;
            continue;
        }
        strokeTombstones[entry->second] = time;
        entry = current.erase(entry);
    }

    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        auto held = current.find(key);
        if (auto given = known.find(key); given != known.end()) {
            if (held != current.end() && held->second == given->second) continue;
            current[key] = given->second;  // the id it held for this key goes without a tombstone
            strokeTombstones.erase(given->second);
        } else if (held == current.end()) {
            std::string id = deterministic ? deterministicStrokeID(strokes[i], pageKey) : makeULID(time);
            strokeTombstones.erase(id);
            current.emplace(key, std::move(id));
        }
    }

    if (current.empty())
        strokeIDs.erase(pageKey);
    else
        strokeIDs[pageKey] = std::move(current);
}

std::vector<std::int64_t> InkSidecar::backfillStrokeIDs(const std::set<std::string>& excludedKeys) {
    std::vector<std::int64_t> filled;
    for (const auto& [key, page] : pages) {
        if (auto ids = strokeIDs.find(key); ids != strokeIDs.end() && !ids->second.empty()) continue;
        if (tombstones.contains(key)) continue;
        auto number = pageNumber(key);
        if (!number) continue;
        auto drawing = decoded(page.drawingData);
        if (!drawing) continue;

        const Drawing stored = reencoded(*drawing);
        StrokeIDMap ids;
        for (const auto& stroke : stored.strokes()) {
            std::string strokeKeyText = strokeKey(stroke);
            if (excludedKeys.contains(strokeKeyText) || ids.contains(strokeKeyText)) continue;
            ids.emplace(std::move(strokeKeyText), deterministicStrokeID(stroke, key));
        }
        if (!ids.empty()) {
            strokeIDs[key] = std::move(ids);
            filled.push_back(*number);
        }
    }
    std::sort(filled.begin(), filled.end());
    return filled;
}

std::optional<std::vector<std::string>> orderedStrokeIDs(std::string_view drawingData,
                                                         const InkSidecar::StrokeIDMap& ids) {
    if (ids.empty()) return std::nullopt;
    auto drawing = decoded(drawingData);
    if (!drawing) return std::nullopt;
    const Drawing stored = reencoded(*drawing);
    std::vector<std::string> ordered;
    ordered.reserve(stored.strokes().size());
    bool knowsAny = false;
    for (const auto& stroke : stored.strokes()) {
        auto found = ids.find(strokeKey(stroke));
        ordered.push_back(found == ids.end() ? std::string() : found->second);
        knowsAny = knowsAny || !ordered.back().empty();
    }
    if (!knowsAny) return std::nullopt;
    return ordered;
}

void InkSidecar::clearPage(std::int64_t page, TimePoint time) {
    const std::string key = pageKey(page);

    ReadingInkBasis::Retained retained;
    if (auto found = blockIdentities.find(key); found != blockIdentities.end()) retained.identity = found->second;
    if (auto found = readingSpaces.find(key); found != readingSpaces.end()) retained.space = found->second;
    if (auto found = readingAnchorWidths.find(key); found != readingAnchorWidths.end())
        retained.anchorWidth = found->second;
    if (!retained.isEmpty()) {
        auto found = readingBases.find(key);
        ReadingInkBasis basis;
        if (found != readingBases.end()) {
            basis = found->second;
        } else {
            basis.source = ReadingInkBasis::Source::retained();
            if (retained.identity) {
                basis.blockID = retained.identity->blockID;
                basis.page = retained.identity->sourcePage;
                basis.lastPage = retained.identity->sourcePage;
            }
            basis.capturedAt = std::chrono::floor<std::chrono::seconds>(time);
        }
        basis.retained = std::move(retained);
        readingBases[key] = std::move(basis);
    }

    pages.erase(key);
    blockIdentities.erase(key);
    readingSpaces.erase(key);
    readingAnchorWidths.erase(key);

    if (auto found = strokeIDs.find(key); found != strokeIDs.end()) {
        for (const auto& [strokeKeyText, id] : found->second) strokeTombstones[id] = time;
        strokeIDs.erase(found);
    }

    tombstones[key] = time;
    updatedAt = time;
    schemaVersion = currentSchemaVersion;
}

std::optional<TimePoint> InkSidecar::latestActivity(const std::string& key) const {
    std::optional<TimePoint> latest;
    auto consider = [&](TimePoint date) {
        if (!latest || date > *latest) latest = date;
    };
    if (auto found = pages.find(key); found != pages.end()) consider(found->second.updatedAt);
    if (auto found = tombstones.find(key); found != tombstones.end()) consider(found->second);
    if (auto found = sidecarAppliedAt.find(key); found != sidecarAppliedAt.end()) consider(found->second);
    return latest;
}

}  // namespace quillar
