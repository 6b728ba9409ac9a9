#include "Quillar/annotations/store/AnnotationStore.h"

#include <algorithm>

#include "Platform/files/AtomicFile.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/store/AnnotationStoreFiles.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace fs = std::filesystem;

std::string AnnotationStore::documentKey(const std::string& documentId) {
    std::string key = documentId;
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

AnnotationStore::Path AnnotationStore::previousGenerationURL(const Path& url) {
    Path previous = url;
    previous += std::string(previousExtension);
    return previous;
}

AnnotationStore::Path AnnotationStore::sidecarBesidePDF(const Path& pdfURL) {
    return Path(pdfURL).replace_extension(std::string(sidecarExtension));
}

// ---- unlocked parts

AnnotationStore::Path AnnotationStore::sidecarURLUnlocked(const std::string& fileId) {
    if (!isSafePathComponent(fileId)) throw AnnotationStoreError::unsafeFileId(fileId);
    const Path folder = annotationStoreFolder(storeFolderName);
    return folder / (fileId + std::string(sidecarExtension));
}

AnnotationStore::Path AnnotationStore::sidecarLocationUnlocked(const std::string& fileId,
                                                               const std::optional<Path>& pdfURL) {
    if (pdfURL) return sidecarBesidePDF(*pdfURL);
    return sidecarURLUnlocked(fileId);
}

AnnotationStore::Path AnnotationStore::byDocumentDirectoryUnlocked() {
    return annotationStoreFolder(byDocumentFolderName);
}

AnnotationDocumentFile AnnotationStore::loadUnlocked(const std::string& fileId, const std::optional<Path>& pdfURL,
                                                     bool reload) {
    if (!reload)
        if (auto cached = memory_.find(fileId); cached != memory_.end()) return cached->second;
    const Path url = sidecarLocationUnlocked(fileId, pdfURL);
    AnnotationDocumentFile file;
    if (sidecarFileMayExist(url)) {
        file = readAnnotationSidecar(url, fileId);
    } else {
        file.fileId = fileId;
        file.updatedAt = Clock::shared().now();
    }
    memory_.insert_or_assign(fileId, file);
    return file;
}

// ---- public operations

AnnotationStore::Path AnnotationStore::sidecarURL(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    return sidecarURLUnlocked(fileId);
}

AnnotationStore::Path AnnotationStore::sidecarLocation(const std::string& fileId, const std::optional<Path>& pdfURL) {
    std::lock_guard lock(mutex_);
    return sidecarLocationUnlocked(fileId, pdfURL);
}

AnnotationDocumentFile AnnotationStore::load(const std::string& fileId, const std::optional<Path>& pdfURL,
                                             bool reload) {
    std::lock_guard lock(mutex_);
    return loadUnlocked(fileId, pdfURL, reload);
}

AnnotationDocumentFile AnnotationStore::readSidecar(const Path& url, const std::string& fileId) {
    std::lock_guard lock(mutex_);
    return readAnnotationSidecar(url, fileId);
}

AnnotationStore::Path AnnotationStore::quarantine(const Path& url) {
    std::lock_guard lock(mutex_);
    return quarantineAnnotationSidecar(url);
}

void AnnotationStore::keepPreviousGeneration(const Path& url) {
    std::lock_guard lock(mutex_);
    keepPreviousSidecarGeneration(url);
}

void AnnotationStore::dropCachedFile(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    memory_.erase(fileId);
}

AnnotationStore::Path AnnotationStore::byDocumentDirectory() {
    std::lock_guard lock(mutex_);
    return byDocumentDirectoryUnlocked();
}

void AnnotationStore::save(const AnnotationDocumentFile& file, const std::optional<Path>& pdfURL,
                           const std::string& cloudBackupDocumentId) {
    std::lock_guard lock(mutex_);
    const Path url = sidecarLocationUnlocked(file.fileId, pdfURL);
    const std::string bytes = AnnotationSidecarCoder::encode(file);
    keepPreviousSidecarGeneration(url);
    platform::writeFileAtomically(url, bytes);
    memory_.insert_or_assign(file.fileId, file);

    // The mirror lets the paper's annotations be found again by its library item when the file id changes.
    if (cloudBackupDocumentId.empty()) return;
    const Path mirror =
        byDocumentDirectoryUnlocked() / (documentKey(cloudBackupDocumentId) + std::string(sidecarExtension));
    try {
        keepPreviousSidecarGeneration(mirror);
        platform::writeFileAtomically(mirror, bytes);
    } catch (const std::exception& error) {
        DiagnosticsLog::appendFailure("store", "mirror not written " + mirror.filename().string(), error.what());
    }
}

std::optional<std::pair<std::int64_t, std::int64_t>> AnnotationStore::annotationCounts(
    const std::string& fileId, const std::optional<Path>& pdfURL) {
    std::lock_guard lock(mutex_);
    try {
        const Path url = sidecarLocationUnlocked(fileId, pdfURL);
        if (!sidecarFileMayExist(url)) return std::pair<std::int64_t, std::int64_t>(0, 0);
        const AnnotationDocumentFile file = readAnnotationSidecar(url, fileId);
        return std::pair<std::int64_t, std::int64_t>(std::int64_t(file.annotations.size()),
                                                     file.liveAnnotationCount());
    } catch (const std::exception&) {
        return std::nullopt;  // the read has logged and moved aside what it had to
    }
}

std::optional<AnnotationDocumentFile> AnnotationStore::existingFile(const AnnotationDocumentFile& file,
                                                                    const std::optional<Path>& pdfURL) {
    std::lock_guard lock(mutex_);
    AnnotationDocumentFile loaded = loadUnlocked(file.fileId, pdfURL, true);
    if (loaded.annotations.empty() && loaded.changeLog.empty()) return std::nullopt;
    return loaded;
}

}  // namespace quillar
