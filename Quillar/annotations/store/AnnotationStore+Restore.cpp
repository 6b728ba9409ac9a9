// A paper's sidecar brought back from the cloud backup, merged into what the paper has on disk.
#include "Platform/files/AtomicFile.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/annotations/AnnotationSidecarCoder.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/annotations/store/AnnotationStoreFiles.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

void writeWithPreviousGeneration(const fs::path& url, const AnnotationDocumentFile& file) {
    const std::string bytes = AnnotationSidecarCoder::encode(file);
    keepPreviousSidecarGeneration(url);
    platform::writeFileAtomically(url, bytes);
}

}  // namespace

void AnnotationStore::restoreBackupSidecar(const std::string& documentId, std::string_view data) {
    AnnotationStore store;
    const AnnotationDocumentFile incoming = AnnotationSidecarCoder::decode(data);
    // The file id comes from the backup's bytes and names files below: one that could leave its folder is refused
    // before anything is written.
    if (!incoming.fileId.empty() && !isSafePathComponent(incoming.fileId)) {
        DiagnosticsLog::appendFailure("store", "restore refused for document " + documentKey(documentId),
                                      "file id is not a safe file name");
        throw AnnotationStoreError::unsafeFileId(incoming.fileId);
    }

    {
        std::lock_guard lock(store.mutex_);
        const fs::path mirror =
            store.byDocumentDirectoryUnlocked() / (documentKey(documentId) + std::string(sidecarExtension));
        AnnotationDocumentFile merged = incoming;
        if (sidecarFileMayExist(mirror)) merged = incoming.merging(readAnnotationSidecar(mirror, std::string()));
        writeWithPreviousGeneration(mirror, merged);
        if (incoming.fileId.empty()) return;
    }

    std::optional<fs::path> pdfURL;
    if (auto stored = PDFFileStore::pdfURL(incoming.fileId); stored && sidecarFileMayExist(*stored)) pdfURL = stored;
    const std::optional<AnnotationDocumentFile> current = store.existingFile(incoming, pdfURL);
    const AnnotationDocumentFile result = current ? incoming.merging(*current) : incoming;
    {
        std::lock_guard lock(store.mutex_);
        writeWithPreviousGeneration(store.sidecarLocationUnlocked(result.fileId, pdfURL), result);
        store.memory_.insert_or_assign(result.fileId, result);
    }
    // An open document of this paper would write its older state over the restore with its next edit.
    NotificationCenter::defaultCenter().post(didRestoreSidecarNotification, {},
                                             {{"fileId", std::any(result.fileId)}});
}

}  // namespace quillar
