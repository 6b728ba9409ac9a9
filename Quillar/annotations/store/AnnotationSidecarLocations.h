#pragma once
// Every annotation sidecar of the active account with what is known of its paper, found without opening a reader:
// sidecars beside the stored PDFs ("files"), store sidecars ("annotations") and by-document mirrors
// ("annotations-by-doc"). Looking only: nothing is written, moved or quarantined (the account root and its "files"
// folder are made when missing). Synchronous; meant for worker threads.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/library/import/local/PDFFileStore.h"

namespace quillar {

class AnnotationSidecarLocations {
public:
    struct Found {
        std::string fileId;  // unique within one result
        std::optional<std::filesystem::path> pdfURL;  // the stored PDF, when there is one
        std::filesystem::path annotationURL;          // the sidecar found
        // The meta record's document id; for a paper found only through its mirror, the mirror's name with "_" made
        // "/" (none for a mirror named "local-…", the backup id of a paper that is no library item).
        std::optional<std::string> documentId;
        std::optional<PDFFileStore::Meta> meta;
    };

    // One record per file id, sorted by file id (byte order). A paper with a sidecar beside its stored PDF is found
    // there; else through its store sidecar; else through a mirror naming it (one whose file id is empty or not a
    // safe file name is passed over). Previous generations and quarantined copies are never found.
    static std::vector<Found> find();
};

// The sidecar files of the active account: store sidecars, mirrors (a paper with both counts twice) and sidecars
// beside stored PDFs.
std::int64_t countAnnotationSidecarFiles();

}  // namespace quillar
