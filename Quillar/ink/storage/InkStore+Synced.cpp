// Applying one page that an ink sync round took from another device, only while the local page is still the one
// the round decided on, and putting memory and the page file back when writing it fails.
#include <cmath>

#include "Platform/files/FileError.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/ink/storage/InkStore.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::standardizedPath;

namespace {

template <class Map>
bool sameEntry(const Map& a, const Map& b, const std::string& key) {
    auto x = a.find(key);
    auto y = b.find(key);
    if (x == a.end() || y == b.end()) return (x == a.end()) == (y == b.end());
    return x->second == y->second;
}

bool manifestWrittenWithPagesOwed(const std::exception& failure) {
    auto own = dynamic_cast<const InkStoreError*>(&failure);
    return own && own->code() == InkStoreError::Code::pageFilesNotWritten;
}

}  // namespace

InkStore::PageApply InkStore::applyRemotePages(const SyncedPage& synced) {
    std::lock_guard lock(mutex_);
    const InkSidecar current = loadLocked(synced.fileId, synced.pdfURL);
    const std::string key = InkSidecar::pageKey(synced.page);

    // The page must still be what the round saw, and no stroke erased here may come back.
    if (!sameEntry(current.pages, synced.expected.pages, key) ||
        !sameEntry(current.tombstones, synced.expected.tombstones, key) ||
        !sameEntry(current.strokeIDs, synced.expected.strokeIDs, key))
        return PageApply::refused;
    for (const auto& [strokeKey, id] : synced.strokeIDs)
        if (current.strokeTombstones.contains(id)) return PageApply::refused;

    const fs::path package = packageURLLocked(synced.fileId, synced.pdfURL);
    const auto priorBytes = files_->contentsIfReadable(pageFileURL(package, synced.page), pageFileByteLimit);
    const OwedEntry owedBefore = owedEntry(package);
    try {
        snapshotBeforeFirstWrite(package);
        InkSidecar sidecar = loadLocked(synced.fileId, synced.pdfURL);
        std::optional<double> width;
        if (synced.anchorWidth && std::isfinite(*synced.anchorWidth)) width = synced.anchorWidth;
        applyPage(sidecar, PageChange{.page = synced.page,
                                      .drawing = &synced.drawing,
                                      .stamp = synced.pageTime,
                                      .knownStrokeIDs = &synced.strokeIDs,
                                      .action = synced.action,
                                      .blockIdentity = synced.blockIdentity,
                                      .readingSpace = synced.readingSpace,
                                      .anchorWidth = width,
                                      .readingBasis = synced.readingBasis,
                                      .appliedTime = synced.appliedTime,
                                      .actorLabel = std::string(cloudActorLabel)});
        writeOnePage(sidecar, synced.fileId, package, synced.page);
        return PageApply::applied;
    } catch (const std::exception& failure) {
        // The page and the manifest are on disk; only pages owed from earlier writes are still missing (logged).
        if (manifestWrittenWithPagesOwed(failure)) return PageApply::applied;
        const InkSidecar failedState = memory_.at(synced.fileId);
        if (putBackAfterFailedApply(synced.fileId, current, owedBefore, failedState, synced.page, package, priorBytes,
                                    failure))
            throw;
        return PageApply::appliedDiskPending;
    }
}

bool InkStore::putBackAfterFailedApply(const std::string& fileId, const InkSidecar& before, const OwedEntry& owedBefore,
                                       const InkSidecar& applied, std::int64_t page, const fs::path& package,
                                       const std::optional<std::string>& priorBytes, const std::exception& failure) {
    OwedEntry noted = owedEntry(package);
    memory_.insert_or_assign(fileId, before);
    setOwedEntry(package, owedBefore);
    if (settlePageFileLocked(page, before, package, priorBytes)) return true;

    // The disk could not be put back: the applied page stays in memory, owed to the next write of the package.
    memory_.insert_or_assign(fileId, applied);
    if (!noted) noted.emplace();
    noted->insert(page);
    setOwedEntry(package, noted);
    std::string detail = "p";
    detail += std::to_string(page);
    detail += " · ";
    detail += failure.what();
    DiagnosticsLog::appendFailure(
        "ink", "page file not put back in " + fs::path(standardizedPath(package)).filename().string(), detail);
    return false;
}

}  // namespace quillar
