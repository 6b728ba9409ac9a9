#include "Quillar/library/index/LibraryIndexSources.h"

#include "Platform/files/AtomicFile.h"
#include "Quillar/annotations/store/AnnotationSidecarLocations.h"
#include "Quillar/annotations/store/AnnotationStoreFiles.h"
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
    sources.sidecars = [] {
        std::vector<Sidecar> sidecars;
        for (auto& found : AnnotationSidecarLocations::find())
            sidecars.push_back({std::move(found.fileId), std::move(found.pdfURL), std::move(found.annotationURL),
                                std::move(found.documentId)});
        return sidecars;
    };
    sources.sidecarAnnotations = [](const std::filesystem::path& url) -> std::optional<std::vector<TextAnnotation>> {
        auto file = readSidecarQuietly(url);
        if (!file) return std::nullopt;
        return std::move(file->annotations);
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
