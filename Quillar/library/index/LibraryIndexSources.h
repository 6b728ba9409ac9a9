#pragma once
// What the library index reads from outside itself: the annotation sidecars on disk, the catalogue and the PDF file
// store's meta records. Each is a function so that tests hand in their own; the index calls them without holding
// its lock.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

struct LibraryIndexSources {
    // An annotation sidecar found on disk.
    struct Sidecar {
        std::string fileId;
        std::optional<std::filesystem::path> pdfURL;
        std::filesystem::path annotationURL;
        std::optional<std::string> documentId;
    };

    // Every sidecar in the known places, in the order the annotation store finds them.
    std::function<std::vector<Sidecar>()> sidecars;
    // The annotations of a sidecar file; none when it cannot be read or decoded.
    std::function<std::optional<std::vector<TextAnnotation>>(const std::filesystem::path&)> sidecarAnnotations;
    // The catalogue document of a file id; none when the stored catalogue has none.
    std::function<std::optional<RemoteDocument>(const std::string& fileId)> storedDocument;
    // The content SHA-1 of the stored PDF of a file id, from its meta record; none when missing or unreadable.
    std::function<std::optional<std::string>(const std::string& fileId)> contentSha1;

    // The application's own: sidecars are those the annotation store finds under the active account's data root,
    // read without moving a damaged one aside (the store does that when the paper opens); catalogue documents come
    // from the catalogue store (until it exists here, none are found); the content SHA-1 is read from
    // "meta/<file id>.json" under the active account's data root.
    static LibraryIndexSources live();
    // The "contentSha1" of a meta record file; none when the file is missing, too large, not JSON or has none.
    static std::optional<std::string> contentSha1OfMetaFile(const std::filesystem::path& file);
};

}  // namespace quillar
