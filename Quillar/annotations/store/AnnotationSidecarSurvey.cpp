#include "Quillar/annotations/store/AnnotationSidecarSurvey.h"

#include <algorithm>
#include <set>

#include "Quillar/annotations/store/AnnotationSidecarLocations.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/annotations/store/AnnotationStoreFiles.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

std::int64_t pendingCount(const AnnotationDocumentFile& file) {
    return std::count_if(file.annotations.begin(), file.annotations.end(), [](const TextAnnotation& a) {
        return a.pendingOp == AnnotationPendingOp::create || a.pendingOp == AnnotationPendingOp::update ||
               a.pendingOp == AnnotationPendingOp::delete_;
    });
}

// Sidecars lie at most two folders below an account root; the walk goes no deeper than this.
constexpr int deepestWalk = 16;

}  // namespace

bool AnnotationSidecarSurvey::isSampleFileId(std::string_view fileId) {
    return fileId == "sample-generated" || fileId == "sample-generated-right";
}

AnnotationSidecarSurvey::Snapshot AnnotationSidecarSurvey::take() {
    Snapshot snapshot;
    std::set<std::string> seen;
    for (const AnnotationSidecarLocations::Found& record : AnnotationSidecarLocations::find()) {
        if (isSampleFileId(record.fileId) || !seen.insert(record.fileId).second) continue;
        auto file = readSidecarQuietly(record.annotationURL);
        if (!file) continue;
        const std::int64_t pending = pendingCount(*file);
        if (pending == 0) continue;
        std::optional<std::string> key = record.documentId;
        if (!key && record.meta) key = record.meta->documentId;
        key = trimmedNonEmpty(key);
        if (!key) {
            snapshot.orphanedAnnotations += pending;
            snapshot.orphanedDocuments += 1;
            continue;
        }
        Flushable flushable{record.fileId, *key, record.pdfURL,
                            record.meta ? record.meta->apiFilehash.value_or("") : std::string(),
                            record.meta ? record.meta->groupID : std::nullopt};
        if (!PDFFileStore::hasPDF(record.fileId)) {
            snapshot.strandedAnnotations += pending;
            snapshot.strandedDocuments += 1;
        } else if (auto stored = PDFFileStore::pdfURL(record.fileId)) {
            flushable.pdfURL = stored;
        }
        snapshot.flushable.push_back(std::move(flushable));
    }
    return snapshot;
}

std::int64_t AnnotationSidecarSurvey::pendingDocumentCount(const fs::path& folder) {
    std::set<std::string> papers;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end; it.increment(error)) {
        if (it.depth() >= deepestWalk) it.disable_recursion_pending();
        const fs::path& entry = it->path();
        if (entry.extension() != AnnotationStore::sidecarExtension) continue;
        auto file = readSidecarQuietly(entry);
        if (!file || pendingCount(*file) == 0) continue;
        std::string key = file->fileId.empty() ? entry.stem().string() : file->fileId;
        if (isSampleFileId(key)) continue;
        papers.insert(std::move(key));
    }
    return std::int64_t(papers.size());
}

}  // namespace quillar
