// The store's memory cache and its operations on whole papers: loading (with the older ink-root folder absorbed),
// saving one page drawn here, replacing, merging and deleting a paper's ink, and the small load-change-write steps
// of sync and the page ink document.
#include <algorithm>
#include <cmath>

#include "Platform/files/FileError.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/ink/storage/QuillarInkTrash.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::FileError;
using platform::standardizedPath;

namespace {

bool hasManifest(platform::FileManager& files, const fs::path& package) {
    return files.isDirectory(package) && files.exists(package / "manifest.json");
}

std::optional<double> finiteWidth(const std::optional<double>& width) {
    if (width && std::isfinite(*width)) return width;
    return std::nullopt;
}

// Whether writing `next` over a package that holds `held` would change a file: the pages whose files would be
// written, and the manifest as encoded (which keeps dates to the second, as the package does).
bool packageWouldChange(const InkSidecar& held, const InkSidecar& next) {
    auto writtenPages = [](const InkSidecar& sidecar) {
        std::map<std::string, const std::string*> pages;
        for (const auto& [key, page] : sidecar.pages)
            if (InkSidecar::pageNumber(key)) pages.emplace(key, &page.drawingData);
        return pages;
    };
    auto a = writtenPages(held);
    auto b = writtenPages(next);
    if (a.size() != b.size()) return true;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || *i->second != *j->second) return true;
    try {
        return InkSidecar::Manifest(held).encode() != InkSidecar::Manifest(next).encode();
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace

// ---- loading

InkSidecar InkStore::load(const std::string& fileId, const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    return loadLocked(fileId, pdfURL);
}

InkSidecar& InkStore::loadLocked(const std::string& fileId, const std::optional<fs::path>& pdfURL) {
    if (auto found = memory_.find(fileId); found != memory_.end()) return found->second;
    const fs::path package = packageURLLocked(fileId, pdfURL);
    // The older reading variant is only ever read, for its migration: nothing of it is moved, absorbed or written.
    const bool readOnly = variant_ == Variant::readingLegacy2;
    if (!readOnly) legacyJSONURL(package);
    InkSidecar sidecar = hasManifest(*files_, package) ? readPackageLocked(package, fileId)
                                                       : InkSidecar(fileId, std::nullopt, now());
    if (!readOnly)
        if (auto merged = absorbLegacyFolder(fileId, sidecar, package)) sidecar = std::move(*merged);
    return memory_.insert_or_assign(fileId, std::move(sidecar)).first->second;
}

std::optional<InkSidecar> InkStore::absorbLegacyFolder(const std::string& fileId, const InkSidecar& sidecar,
                                                        const fs::path& package) {
    const fs::path older = legacyFolderURLLocked(fileId);
    if (standardizedPath(older) == standardizedPath(package)) return std::nullopt;
    if (!hasManifest(*files_, older)) return std::nullopt;
    InkSidecar olderSidecar = readPackageLocked(older, fileId);
    if (olderSidecar.pages.empty() && olderSidecar.tombstones.empty()) return std::nullopt;

    InkSidecar merged = InkSidecar::merge(sidecar, olderSidecar);
    snapshotBeforeFirstWrite(package);
    snapshotBeforeFirstWrite(older);
    writePageFiles(merged, package);
    // The older folder's page files are in the merged package now, except foreign ones that lost the merge.
    if (keepForeignInkOfPackage(older)) removeQuietly(older);
    return merged;
}

// ---- saving one page

InkStore::SavedPage InkStore::savePage(const PageSave& save) {
    std::lock_guard lock(mutex_);
    const std::string key = InkSidecar::pageKey(save.page);
    TimePoint stamp = now();
    bool known = true;
    if (save.time) {
        const InkSidecar& loaded = loadLocked(save.fileId, save.pdfURL);
        std::optional<TimePoint> latest;
        if (auto page = loaded.pages.find(key); page != loaded.pages.end()) latest = page->second.updatedAt;
        if (auto tombstone = loaded.tombstones.find(key); tombstone != loaded.tombstones.end())
            latest = latest ? std::max(*latest, tombstone->second) : tombstone->second;
        known = latest.has_value();
        // A timed save never moves a page's time forward.
        stamp = save.drawing.empty() || !latest ? *save.time : std::min(*save.time, *latest);
    }

    const fs::path package = packageURLLocked(save.fileId, save.pdfURL);
    snapshotBeforeFirstWrite(package);
    InkSidecar sidecar = loadLocked(save.fileId, save.pdfURL);
    if (save.documentId && sidecar.documentId != save.documentId) sidecar.documentId = save.documentId;

    applyPage(sidecar, PageChange{.page = save.page,
                                  .drawing = &save.drawing,
                                  .stamp = stamp,
                                  .knownStrokeIDs = &save.knownStrokeIDs,
                                  .action = save.action,
                                  .blockIdentity = save.blockIdentity,
                                  .readingSpace = save.readingSpace,
                                  .anchorWidth = finiteWidth(save.anchorWidth),
                                  .readingBasis = save.readingBasis,
                                  .appliedTime = save.time,
                                  .actorLabel = deviceLabel()});
    writeOnePage(sidecar, save.fileId, package, save.page);
    return {std::move(sidecar), known};
}

void InkStore::applyPage(InkSidecar& sidecar, const PageChange& change) {
    const std::string key = InkSidecar::pageKey(change.page);
    const platform::ink::Drawing& drawing = *change.drawing;
    const bool fromCloud = change.actorLabel == cloudActorLabel;
    if (!drawing.empty()) {
        const bool wasEmpty = !sidecar.pages.contains(key);
        sidecar.tombstones.erase(key);
        sidecar.pages[key] = InkSidecar::PageInk{change.stamp, drawing.encode()};
        sidecar.setPageDrawing(drawing, key, *change.knownStrokeIDs, std::nullopt, change.stamp, false);
        sidecar.updatedAt = change.stamp;
        sidecar.schemaVersion = InkSidecar::currentSchemaVersion;

        // The record an erase retained always leaves the basis; it fills in only a page that was empty.
        auto retained = sidecar.takeRetained(change.page);
        if (!wasEmpty) retained.reset();
        auto identity = change.blockIdentity;
        if (!identity && retained) identity = retained->identity;
        if (identity) sidecar.blockIdentities[key] = *identity;
        std::optional<std::string> space;
        if (change.readingSpace) space = std::string(rawValue(*change.readingSpace));
        else if (!fromCloud && retained) space = retained->space;
        if (space) sidecar.readingSpaces[key] = *space;
        auto width = change.anchorWidth;
        if (!width && !fromCloud && retained) width = finiteWidth(retained->anchorWidth);
        if (width) sidecar.readingAnchorWidths[key] = *width;
        if (change.readingBasis) sidecar.updateBasis(*change.readingBasis, change.page);
    } else {
        sidecar.clearPage(change.page, change.stamp);
    }
    if (change.appliedTime) sidecar.sidecarAppliedAt[key] = *change.appliedTime;

    const auto action = change.action.value_or(drawing.empty() ? InkHistoryAction::erased : InkHistoryAction::drew);
    sidecar.history.insert(sidecar.history.begin(), InkHistoryEntry::make(now(), action, change.page, change.actorLabel));
    if (sidecar.history.size() > InkSidecar::historyLimit) sidecar.history.resize(InkSidecar::historyLimit);
}

void InkStore::writeOnePage(const InkSidecar& sidecar, const std::string& fileId, const fs::path& package,
                            std::int64_t page) {
    memory_.insert_or_assign(fileId, sidecar);
    owedPageFiles_[standardizedPath(package)].insert(page);
    legacyJSONURL(package);
    files_->createDirectory(package);

    const fs::path file = pageFileURL(package, page);
    if (auto found = sidecar.pages.find(InkSidecar::pageKey(page)); found != sidecar.pages.end()) {
        copyToPreviousGeneration(file);
        files_->writeFileAtomically(file, found->second.drawingData);
    } else {
        moveToPreviousGeneration(file);
    }
    if (auto entry = owedPageFiles_.find(standardizedPath(package)); entry != owedPageFiles_.end()) {
        entry->second.erase(page);
        if (entry->second.empty()) owedPageFiles_.erase(entry);
    }
    writePackage(sidecar, package);
}

void InkStore::writeChangedManifest(const InkSidecar& sidecar, const fs::path& package) {
    snapshotBeforeFirstWrite(package);
    legacyJSONURL(package);
    files_->createDirectory(package);
    writePackage(sidecar, package);
}

// ---- whole papers

void InkStore::replaceSidecar(InkSidecar sidecar, const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    replaceSidecarLocked(std::move(sidecar), pdfURL);
}

bool InkStore::storeDocumentId(const std::string& documentId, const std::string& fileId,
                               const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    InkSidecar sidecar = loadLocked(fileId, pdfURL);
    if (sidecar.documentId == documentId) return false;
    sidecar.documentId = documentId;
    replaceSidecarLocked(std::move(sidecar), pdfURL);
    return true;
}

void InkStore::replaceSidecarLocked(InkSidecar sidecar, const std::optional<fs::path>& pdfURL) {
    sidecar.schemaVersion = InkSidecar::currentSchemaVersion;
    // Sidecars from outside (archives, backups) may hold numbers JSON cannot: the package could never be written.
    std::erase_if(sidecar.readingAnchorWidths, [](const auto& entry) { return !std::isfinite(entry.second); });
    std::erase_if(sidecar.readingBases, [](const auto& entry) { return !entry.second.hasFiniteNumbers(); });
    const fs::path package = packageURLLocked(sidecar.fileId, pdfURL);
    snapshotBeforeFirstWrite(package);
    const std::string fileId = sidecar.fileId;
    const InkSidecar& stored = memory_.insert_or_assign(fileId, std::move(sidecar)).first->second;
    legacyJSONURL(package);
    writePageFiles(stored, package);
}

InkSidecar InkStore::mergePackage(const std::string& fileId, const fs::path& url) {
    std::lock_guard lock(mutex_);
    const fs::path target = packageURLLocked(fileId, url);
    InkSidecar loaded = loadLocked(fileId, url);
    legacyJSONURL(target);
    if (!hasManifest(*files_, target)) {
        replaceSidecarLocked(loaded, url);
        return loaded;
    }
    InkSidecar held = readPackageLocked(target, fileId);
    InkSidecar merged = InkSidecar::merge(held, loaded);
    merged.schemaVersion = InkSidecar::currentSchemaVersion;
    // Opening a paper must not rewrite a package that already holds its ink: that would send every previous
    // generation to the trash each time.
    if (packageWouldChange(held, merged))
        replaceSidecarLocked(merged, url);
    else
        memory_.insert_or_assign(fileId, merged);
    return merged;
}

void InkStore::deletePackage(const std::string& fileId, const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    const fs::path package = packageURLLocked(fileId, pdfURL);
    const bool exists = files_->exists(package);
    if (exists) snapshotBeforeFirstWrite(package);
    memory_.insert_or_assign(fileId, InkSidecar(fileId, std::nullopt, now()));
    setOwedEntry(package, std::nullopt);
    if (!exists) return;
    if (!keepForeignInkOfPackage(package))
        throw FileError("foreign ink of " + package.filename().string() + " could not be kept; the package stays");
    QuillarInkTrash::trashPackagePages(package, fileId + std::string(folderSuffix(variant_)), *files_, clock());
    files_->removeItem(package);
}

// ---- load, change, write

void InkStore::mergeStrokeTombstones(const std::map<std::string, TimePoint>& tombstones, const std::string& fileId,
                                     const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    if (tombstones.empty()) return;
    InkSidecar sidecar = loadLocked(fileId, pdfURL);
    std::set<std::string> live;
    for (const auto& [page, ids] : sidecar.strokeIDs)
        for (const auto& [strokeKey, id] : ids) live.insert(id);
    bool changed = false;
    for (const auto& [id, date] : tombstones) {
        if (live.contains(id)) continue;
        if (auto stored = sidecar.strokeTombstones.find(id); stored != sidecar.strokeTombstones.end() && stored->second >= date)
            continue;
        sidecar.strokeTombstones[id] = date;
        changed = true;
    }
    if (!changed) return;
    const fs::path package = packageURLLocked(fileId, pdfURL);
    snapshotBeforeFirstWrite(package);
    const InkSidecar& stored = memory_.insert_or_assign(fileId, std::move(sidecar)).first->second;
    writeChangedManifest(stored, package);
}

std::vector<std::int64_t> InkStore::backfillStrokeIDs(const std::set<std::string>& excludedKeys,
                                                      const std::string& fileId,
                                                      const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    InkSidecar sidecar = loadLocked(fileId, pdfURL);
    auto filled = sidecar.backfillStrokeIDs(excludedKeys);
    if (filled.empty()) return filled;
    writeChangedManifest(sidecar, packageURLLocked(fileId, pdfURL));
    memory_.insert_or_assign(fileId, std::move(sidecar));
    return filled;
}

std::optional<InkSidecar> InkStore::storeReadingBases(const std::map<std::int64_t, ReadingInkBasis>& bases,
                                                      const std::string& fileId,
                                                      const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    if (bases.empty()) return std::nullopt;
    InkSidecar sidecar = loadLocked(fileId, pdfURL);
    bool changed = false;
    for (const auto& [bucket, basis] : bases) changed = sidecar.updateBasis(basis, bucket) || changed;
    if (!changed) return std::nullopt;
    writeChangedManifest(sidecar, packageURLLocked(fileId, pdfURL));
    memory_.insert_or_assign(fileId, sidecar);
    return sidecar;
}

std::vector<std::int64_t> InkStore::applyTableOffers(const std::map<std::int64_t, InkSidecar::TableOffer>& offers,
                                                     const std::string& fileId,
                                                     const std::optional<fs::path>& pdfURL) {
    std::lock_guard lock(mutex_);
    std::vector<std::int64_t> changed;
    if (offers.empty()) return changed;
    InkSidecar sidecar = loadLocked(fileId, pdfURL);
    // The map holds the offers in ascending bucket order.
    for (const auto& [bucket, offer] : offers)
        if (sidecar.applyTableOffer(offer, bucket)) changed.push_back(bucket);
    if (changed.empty()) return changed;
    writeChangedManifest(sidecar, packageURLLocked(fileId, pdfURL));
    memory_.insert_or_assign(fileId, std::move(sidecar));
    return changed;
}

}  // namespace quillar
