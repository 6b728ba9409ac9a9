#pragma once
// A soft-dark document's bookkeeping of marks, read and written only under SoftDarkPDF::renderLock(): the signature of
// the annotation set last mirrored into it, the pages that carry the app's marks, and the file's own marks hidden
// because an annotation of the app supersedes them.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace quillar {

struct SoftDarkDocumentMarks {
    std::optional<std::uint64_t> lastRenderedAnnotationsSignature;
    std::set<int> quillarAnnotatedPageIndices;
    std::set<std::string> hiddenEmbeddedMarkNames;
    std::set<int> hiddenEmbeddedMarkPages;
};

}  // namespace quillar
