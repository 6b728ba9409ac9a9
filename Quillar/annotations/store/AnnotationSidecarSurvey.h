#pragma once
// The sidecars that still hold annotation changes owed to Zozudu: stranded ones (the paper has a document id but no
// stored PDF), orphaned ones (no document id, so they cannot be sent) and the flushable papers whose changes can
// still be pushed. The built-in sample papers are never counted. Synchronous and looking only; meant for worker
// threads.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

class AnnotationSidecarSurvey {
public:
    struct Flushable {
        std::string fileId;
        std::string documentId;  // trimmed, never empty
        std::optional<std::filesystem::path> pdfURL;
        std::string filehash;  // the meta record's API file hash, or ""
        std::optional<std::string> groupID;

        bool operator==(const Flushable&) const = default;
    };

    struct Snapshot {
        std::int64_t strandedAnnotations = 0;
        std::int64_t strandedDocuments = 0;
        std::int64_t orphanedAnnotations = 0;
        std::int64_t orphanedDocuments = 0;
        std::vector<Flushable> flushable;  // in the order sidecars are found; stranded papers too

        bool operator==(const Snapshot&) const = default;
    };

    // Pending changes (create, update or delete; not conflicts) of every sidecar AnnotationSidecarLocations finds.
    static Snapshot take();
    // The papers with pending changes among the sidecars anywhere below `folder` (a store sidecar and a mirror of
    // one paper count once); 0 when the folder cannot be listed.
    static std::int64_t pendingDocumentCount(const std::filesystem::path& folder);

    // "sample-generated" and "sample-generated-right", the built-in sample papers.
    static bool isSampleFileId(std::string_view fileId);
};

}  // namespace quillar
