#pragma once
// The only reader and writer of annotation sidecars: where a paper's sidecar lies (beside its PDF, else
// "annotations/<file id>.lexomir-annotations" under the account root), reading it with a way back from damage (the
// damaged file is moved aside and the previous generation read instead, and written back), writing it so that the
// last good generation survives (".previous"), and a mirror of every write under the paper's backup document id in
// "annotations-by-doc". Each document owns an instance; instances share only the files. Every public method takes
// the instance's lock; it runs on the caller's thread (a worker, never the main thread).
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Quillar/annotations/AnnotationDocumentFile.h"
#include "Quillar/annotations/store/AnnotationStoreError.h"

namespace quillar {

class AnnotationStore {
public:
    using Path = std::filesystem::path;

    static constexpr std::string_view sidecarExtension = ".lexomir-annotations";
    static constexpr std::string_view previousExtension = ".previous";
    static constexpr const char* storeFolderName = "annotations";
    static constexpr const char* byDocumentFolderName = "annotations-by-doc";
    // Posted after a backup sidecar was restored over a paper's files, with the user-info key "fileId" (a
    // std::string): an open document of that paper reloads before its next write would overwrite the restore.
    static constexpr const char* didRestoreSidecarNotification = "AnnotationStore.didRestoreSidecar";
    // A sidecar holds at most a few thousand annotations and 500 log entries; anything far larger is not one.
    static constexpr std::size_t maximumSidecarBytes = std::size_t(128) << 20;

    AnnotationStore() = default;
    AnnotationStore(const AnnotationStore&) = delete;
    AnnotationStore& operator=(const AnnotationStore&) = delete;

    // "annotations/<file id>.lexomir-annotations" under the active account root, making the folder when missing
    // (a failure is left to the read or write that follows). Throws AnnotationStoreError unsafeFileId for an id
    // that is not a safe file name.
    Path sidecarURL(const std::string& fileId);
    // Beside the PDF (its extension replaced) when there is one, else sidecarURL.
    Path sidecarLocation(const std::string& fileId, const std::optional<Path>& pdfURL);
    // The paper's file: the cached one when `reload` is false and one is cached; else read from disk; a paper
    // without a sidecar gets a fresh empty file (version 1, now), cached and not written. Throws
    // AnnotationStoreError.
    AnnotationDocumentFile load(const std::string& fileId, const std::optional<Path>& pdfURL, bool reload = true);
    // Reads and decodes one sidecar. A file that does not decode is moved aside and its previous generation taken
    // instead (an empty file id there becomes `fileId`), written back to the sidecar's place at once so that the
    // next read finds it. Throws AnnotationStoreError unreadable, or corrupt when no previous generation helps.
    AnnotationDocumentFile readSidecar(const Path& url, const std::string& fileId);
    // Moves a file aside as "<name>.corrupt-<unix seconds>" (numbered when that exists); returns where it lies now,
    // its own path when it could not be moved.
    Path quarantine(const Path& url);
    // Copies the file to "<name>.previous" when it exists; failures are logged and ignored.
    void keepPreviousGeneration(const Path& url);
    void dropCachedFile(const std::string& fileId);
    // "annotations-by-doc" under the active account root, made when missing.
    Path byDocumentDirectory();
    // Writes the file (keeping the previous generation) and then its mirror under the backup document id. Throws
    // the encoding or writing error of the sidecar (RecordCodingError, platform::FileError, or AnnotationStoreError
    // unsafeFileId for a paper without a PDF whose id is no safe file name); a failing mirror is logged and ignored.
    void save(const AnnotationDocumentFile& file, const std::optional<Path>& pdfURL,
              const std::string& cloudBackupDocumentId);
    // (all annotations, live ones) of the paper's sidecar: (0, 0) without one, none when it cannot be read.
    std::optional<std::pair<std::int64_t, std::int64_t>> annotationCounts(const std::string& fileId,
                                                                          const std::optional<Path>& pdfURL);
    // The paper's stored file read anew; none when it holds neither annotations nor log entries. Throws.
    std::optional<AnnotationDocumentFile> existingFile(const AnnotationDocumentFile& file,
                                                       const std::optional<Path>& pdfURL);

    // Applies a sidecar from the cloud backup: merged into the document-keyed mirror, then into the paper's own
    // sidecar when the file names its paper, and "AnnotationStore.didRestoreSidecar" posted. A file id that is not
    // a safe file name is refused (logged, AnnotationStoreError unsafeFileId) before anything is written. Throws
    // the decoding, reading or writing error of the step that failed.
    static void restoreBackupSidecar(const std::string& documentId, std::string_view data);

    // The mirror's name part: the backup document id with every "/" made "_".
    static std::string documentKey(const std::string& documentId);
    // "<name>.previous" beside the file.
    static Path previousGenerationURL(const Path& url);
    // The sidecar beside a PDF: its extension replaced by "lexomir-annotations".
    static Path sidecarBesidePDF(const Path& pdfURL);

private:
    Path sidecarURLUnlocked(const std::string& fileId);
    Path sidecarLocationUnlocked(const std::string& fileId, const std::optional<Path>& pdfURL);
    AnnotationDocumentFile loadUnlocked(const std::string& fileId, const std::optional<Path>& pdfURL, bool reload);
    Path byDocumentDirectoryUnlocked();

    std::mutex mutex_;
    std::map<std::string, AnnotationDocumentFile> memory_;
};

}  // namespace quillar
