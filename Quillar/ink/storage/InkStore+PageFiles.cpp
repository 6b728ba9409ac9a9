// Putting single page files back after a write failed half-way: writing, restoring or removing one page file,
// settling a page that is owed to disk, and deciding which bytes a page must hold when the manifest on disk still
// describes the page as it was before.
#include <unordered_set>

#include "Platform/files/FileError.h"
#include "Platform/ink/DrawingDecodeError.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"
#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::standardizedPath;
using platform::ink::Drawing;
using platform::ink::DrawingDecodeError;
using platform::ink::Stroke;

namespace {

std::optional<Drawing> decoded(std::string_view bytes) {
    try {
        return Drawing::decode(bytes);
    } catch (const DrawingDecodeError&) {
        return std::nullopt;
    }
}

// The strokes of a drawing with the keys a reader of its bytes computes for them.
struct KeyedStrokes {
    std::vector<std::string> keys;
    const std::vector<Stroke>* strokes = nullptr;
};

KeyedStrokes keyed(const Drawing& drawing) {
    const Drawing reread = decoded(drawing.encode()).value_or(drawing);
    return {strokeKeys(reread), &drawing.strokes()};
}

std::unordered_set<std::string> keySet(const std::vector<std::string>& keys) { return {keys.begin(), keys.end()}; }

}  // namespace

bool InkStore::putPageFile(std::int64_t page, const fs::path& package, const std::optional<std::string>& data) {
    std::lock_guard lock(mutex_);
    return putPageFileLocked(page, package, data);
}

bool InkStore::settlePageFile(std::int64_t page, const InkSidecar& sidecar, const fs::path& package,
                              const std::optional<std::string>& data) {
    std::lock_guard lock(mutex_);
    return settlePageFileLocked(page, sidecar, package, data);
}

InkStore::PageRepair InkStore::repairedPageData(const std::optional<std::string>& previous, const InkSidecar& sidecar,
                                                std::int64_t page,
                                                const std::optional<InkSidecar::StrokeIDMap>& previousStrokeIDs) {
    std::lock_guard lock(mutex_);
    return pageRepair(previous, sidecar, page, previousStrokeIDs);
}

InkStore::PageRepair InkStore::pageRepair(const std::optional<std::string>& previous, const InkSidecar& sidecar,
                                          std::int64_t page,
                                          const std::optional<InkSidecar::StrokeIDMap>& previousStrokeIDs) {
    const std::string key = InkSidecar::pageKey(page);
    auto sidecarPage = sidecar.pages.find(key);
    if (!previous || sidecar.tombstones.contains(key) || sidecarPage == sidecar.pages.end()) return PageRepair::notNeeded();
    auto prior = decoded(*previous);
    auto current = decoded(sidecarPage->second.drawingData);
    if (!prior || !current) return PageRepair::restorePrevious();
    const KeyedStrokes p = keyed(*prior);
    const KeyedStrokes s = keyed(*current);

    if (!previousStrokeIDs) {
        // Without a manifest only a page with nothing in common with its earlier self is put back.
        if (p.keys.empty() || s.keys.empty()) return PageRepair::notNeeded();
        const auto priorKeys = keySet(p.keys);
        for (const auto& k : s.keys)
            if (priorKeys.contains(k)) return PageRepair::notNeeded();
        return PageRepair::restorePrevious();
    }

    std::map<std::string, const Stroke*> byID;
    for (std::size_t i = 0; i < p.keys.size(); ++i)
        if (auto id = previousStrokeIDs->find(p.keys[i]); id != previousStrokeIDs->end()) byID[id->second] = &(*p.strokes)[i];
    static const InkSidecar::StrokeIDMap none;
    auto ids = sidecar.strokeIDs.find(key);
    const InkSidecar::StrokeIDMap& sidecarIDs = ids == sidecar.strokeIDs.end() ? none : ids->second;

    // Strokes that kept their id but changed go back to the form the manifest on disk knows; new ones stay.
    std::vector<Stroke> strokes;
    strokes.reserve(s.keys.size());
    bool changed = false;
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
        const Stroke* earlier = nullptr;
        if (auto id = sidecarIDs.find(s.keys[i]); id != sidecarIDs.end())
            if (auto found = byID.find(id->second); found != byID.end()) earlier = found->second;
        if (earlier) changed = true;
        strokes.push_back(earlier ? *earlier : (*s.strokes)[i]);
    }
    if (!changed) return PageRepair::notNeeded();
    const Drawing repaired(std::move(strokes));
    if (keySet(keyed(repaired).keys) == keySet(p.keys)) return PageRepair::restorePrevious();
    return PageRepair::replace(repaired.encode());
}

bool InkStore::putPageFileLocked(std::int64_t page, const fs::path& package, const std::optional<std::string>& data) {
    const fs::path file = pageFileURL(package, page);
    const auto current = files_->contentsIfReadable(file, pageFileByteLimit);
    if (!data) {
        if (!current) return true;
        if (!keepForeignInk(file, current)) return false;
        if (!QuillarInkTrash::trashFile(file, trashDocumentIdLocked(file), page, *files_, clock())) removeQuietly(file);
        return !files_->exists(file);
    }
    if (current == data) return true;
    // The bytes about to be replaced have no previous generation made of them here.
    if (current && !keepForeignInk(file, current)) return false;

    fs::path previous = file;
    previous += ".previous";
    if (files_->contentsIfReadable(previous, pageFileByteLimit) == data) {
        try {
            files_->replaceItem(previous, file);
            return true;
        } catch (const FileError&) {
        }
    }
    try {
        files_->writeFileAtomically(file, *data);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool InkStore::settlePageFileLocked(std::int64_t page, const InkSidecar& sidecar, const fs::path& package,
                                    const std::optional<std::string>& data) {
    const std::string path = standardizedPath(package);
    auto owed = owedPageFiles_.find(path);
    if (owed == owedPageFiles_.end() || !owed->second.contains(page)) return putPageFileLocked(page, package, data);

    const std::string key = InkSidecar::pageKey(page);
    std::optional<InkSidecar::StrokeIDMap> ids;
    if (auto manifest = manifestOnDisk(package)) {
        ids.emplace();
        if (manifest->strokeIDs)
            if (auto found = manifest->strokeIDs->find(key); found != manifest->strokeIDs->end()) ids = found->second;
    }
    const PageRepair repair = pageRepair(data, sidecar, page, ids);
    switch (repair.kind) {
        case PageRepair::Kind::restorePrevious: return putPageFileLocked(page, package, data);
        case PageRepair::Kind::replace:
            if (putPageFileLocked(page, package, repair.data)) return true;
            return putPageFileLocked(page, package, data);
        case PageRepair::Kind::notNeeded: break;
    }
    std::optional<std::string> bytes;
    if (auto found = sidecar.pages.find(key); found != sidecar.pages.end() && !sidecar.tombstones.contains(key))
        bytes = found->second.drawingData;
    if (putPageFileLocked(page, package, bytes)) {
        if (auto entry = owedPageFiles_.find(path); entry != owedPageFiles_.end()) {
            entry->second.erase(page);
            if (entry->second.empty()) owedPageFiles_.erase(entry);
        }
        return true;
    }
    return putPageFileLocked(page, package, data);
}

}  // namespace quillar
