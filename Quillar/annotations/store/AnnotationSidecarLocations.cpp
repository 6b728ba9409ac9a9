#include "Quillar/annotations/store/AnnotationSidecarLocations.h"

#include <map>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/annotations/store/AnnotationStoreFiles.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// The entries of a folder (hidden ones included, no recursion); none when it cannot be listed.
std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) entries.push_back(it->path());
    return entries;
}

bool isPDFName(const fs::path& entry) { return lowercased(entry.extension().string()) == ".pdf"; }

bool isSidecarName(const fs::path& entry) { return entry.extension() == AnnotationStore::sidecarExtension; }

bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<fs::path> storedPDF(const std::string& fileId) {
    auto pdf = PDFFileStore::pdfURL(fileId);
    if (pdf && pathExists(*pdf)) return pdf;
    return std::nullopt;
}

void ensureAccountRoot() {
    try {
        AccountDataRoot::ensureDirectory(AccountDataRoot::activeRoot());
    } catch (const std::exception&) {
    }
}

constexpr std::string_view localDocumentPrefix = "local-";

}  // namespace

std::vector<AnnotationSidecarLocations::Found> AnnotationSidecarLocations::find() {
    ensureAccountRoot();
    const fs::path root = AccountDataRoot::activeRoot();
    std::map<std::string, Found> found;

    for (const fs::path& entry : entriesOf(PDFFileStore::filesFolder())) {
        if (!isPDFName(entry)) continue;
        const fs::path sidecar = AnnotationStore::sidecarBesidePDF(entry);
        if (!pathExists(sidecar)) continue;
        const std::string fileId = entry.stem().string();
        auto meta = PDFFileStore::storedMeta(fileId);
        std::optional<std::string> documentId = meta ? meta->documentId : std::nullopt;
        found.insert_or_assign(fileId, Found{fileId, entry, sidecar, std::move(documentId), std::move(meta)});
    }

    for (const fs::path& entry : entriesOf(root / AnnotationStore::storeFolderName)) {
        if (!isSidecarName(entry)) continue;
        const std::string fileId = entry.stem().string();
        if (found.contains(fileId)) continue;
        auto meta = PDFFileStore::storedMeta(fileId);
        std::optional<std::string> documentId = meta ? meta->documentId : std::nullopt;
        found.emplace(fileId, Found{fileId, storedPDF(fileId), entry, std::move(documentId), std::move(meta)});
    }

    for (const fs::path& entry : entriesOf(root / AnnotationStore::byDocumentFolderName)) {
        if (!isSidecarName(entry)) continue;
        auto file = readSidecarQuietly(entry);
        if (!file) continue;
        // The id comes from the file's content and names files below; one that could leave its folder is passed
        // over.
        const std::string& fileId = file->fileId;
        if (fileId.empty() || !isSafePathComponent(fileId) || found.contains(fileId)) continue;
        std::string name = entry.stem().string();
        auto meta = PDFFileStore::storedMeta(fileId);
        std::optional<std::string> documentId = meta ? meta->documentId : std::nullopt;
        // A paper that is no library item is backed up as "local-<file id>": that names no document.
        if (!documentId && !name.starts_with(localDocumentPrefix)) {
            std::replace(name.begin(), name.end(), '_', '/');
            documentId = std::move(name);
        }
        found.emplace(fileId, Found{fileId, storedPDF(fileId), entry, std::move(documentId), std::move(meta)});
    }

    std::vector<Found> records;
    records.reserve(found.size());
    for (auto& [fileId, record] : found) records.push_back(std::move(record));
    return records;
}

std::int64_t countAnnotationSidecarFiles() {
    ensureAccountRoot();
    const fs::path root = AccountDataRoot::activeRoot();
    std::int64_t count = 0;
    for (const char* folder : {AnnotationStore::storeFolderName, AnnotationStore::byDocumentFolderName})
        for (const fs::path& entry : entriesOf(root / folder))
            if (isSidecarName(entry)) ++count;
    for (const fs::path& entry : entriesOf(root / "files"))
        if (isPDFName(entry) && pathExists(AnnotationStore::sidecarBesidePDF(entry))) ++count;
    return count;
}

}  // namespace quillar
