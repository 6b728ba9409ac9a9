// Taking one page back from the cloud backup when it is newer than what the paper holds locally.
#include "Platform/ink/DrawingDecodeError.h"
#include "Quillar/ink/storage/InkStore.h"

namespace quillar {

namespace fs = std::filesystem;
using platform::standardizedPath;
using platform::ink::Drawing;

InkStore::PageApply InkStore::mergeRestoredPages(const RestoredPage& restored) {
    std::lock_guard lock(mutex_);
    const InkSidecar loaded = loadLocked(restored.fileId, restored.pdfURL);
    const std::string key = InkSidecar::pageKey(restored.page);
    // Equal times keep the local page.
    const TimePoint local = loaded.latestActivity(key).value_or(TimePoint::min());
    if (!(restored.updatedAt > local)) return PageApply::refused;

    const fs::path package = packageURLLocked(restored.fileId, restored.pdfURL);
    snapshotBeforeFirstWrite(package);

    InkSidecar sidecar = loaded;
    const auto action = loaded.pages.contains(key) ? InkHistoryAction::replacedFromCloud : InkHistoryAction::addedFromCloud;
    sidecar.tombstones.erase(key);
    sidecar.pages[key] = InkSidecar::PageInk{restored.updatedAt, restored.data};
    // Bytes that are no drawing are still kept as the page; only their stroke ids cannot be known.
    std::optional<Drawing> drawing;
    try {
        drawing = Drawing::decode(restored.data);
    } catch (const platform::ink::DrawingDecodeError&) {
    }
    if (drawing) sidecar.setPageDrawing(*drawing, key, {}, restored.strokeIds, restored.updatedAt, true);
    if (restored.updatedAt >= sidecar.updatedAt) sidecar.updatedAt = restored.updatedAt;
    sidecar.schemaVersion = InkSidecar::currentSchemaVersion;
    if (variant_ != Variant::pdf) {
        if (restored.readingSpace)
            sidecar.readingSpaces[key] = std::string(rawValue(*restored.readingSpace));
        else if (drawingHasOffsetSpaceStrokes(drawing.value_or(Drawing())))
            sidecar.readingSpaces[key] = std::string(rawValue(ReadingInkSpace::textFixed));
        else
            sidecar.readingSpaces.erase(key);
    }
    if (!sidecar.documentId) sidecar.documentId = restored.documentId;
    sidecar.history.insert(sidecar.history.begin(),
                           InkHistoryEntry::make(now(), action, restored.page, std::string(cloudActorLabel)));
    if (sidecar.history.size() > InkSidecar::historyLimit) sidecar.history.resize(InkSidecar::historyLimit);

    legacyJSONURL(package);
    files_->createDirectory(package);
    const fs::path file = pageFileURL(package, restored.page);
    const auto priorBytes = files_->contentsIfReadable(file, pageFileByteLimit);
    const OwedEntry owedBefore = owedEntry(package);
    copyToPreviousGeneration(file);
    try {
        files_->writeFileAtomically(file, restored.data);
        if (auto entry = owedPageFiles_.find(standardizedPath(package)); entry != owedPageFiles_.end()) {
            entry->second.erase(restored.page);
            if (entry->second.empty()) owedPageFiles_.erase(entry);
        }
        writePackage(sidecar, package);
    } catch (const std::exception& failure) {
        auto own = dynamic_cast<const InkStoreError*>(&failure);
        if (!own || own->code() != InkStoreError::Code::pageFilesNotWritten) {
            if (putBackAfterFailedApply(restored.fileId, loaded, owedBefore, sidecar, restored.page, package,
                                        priorBytes, failure))
                throw;
            return PageApply::appliedDiskPending;
        }
        // The page and the manifest are on disk; only pages owed from earlier writes are still missing (logged).
    }
    memory_.insert_or_assign(restored.fileId, std::move(sidecar));
    return PageApply::applied;
}

}  // namespace quillar
