#include "Quillar/library/index/LibraryIndexSources.h"

#include "Platform/files/AtomicFile.h"
#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

std::optional<std::string> LibraryIndexSources::contentSha1OfMetaFile(const std::filesystem::path& file) {
    try {
        return PDFFileStore::decodeMeta(platform::readFile(file, PDFFileStore::maximumMetaBytes)).contentSha1;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LibraryIndexSources LibraryIndexSources::live() {
    LibraryIndexSources sources;
    sources.sidecars = [] { return std::vector<Sidecar>{}; };
    sources.sidecarAnnotations = [](const std::filesystem::path&) {
        return std::optional<std::vector<TextAnnotation>>{};
    };
    sources.storedDocument = [](const std::string&) { return std::optional<RemoteDocument>{}; };
    sources.contentSha1 = [](const std::string& fileId) -> std::optional<std::string> {
        const auto meta = PDFFileStore::storedMeta(fileId);
        if (!meta) return std::nullopt;
        return meta->contentSha1;
    };
    return sources;
}

}  // namespace quillar
