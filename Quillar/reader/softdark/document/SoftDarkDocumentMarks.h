#pragma once
// A soft-dark document's bookkeeping of marks, read and written only under SoftDarkPDF::renderLock(): the signature of
// the annotation set last mirrored into it, the pages that carry the app's marks, and the file's own marks hidden
// because an annotation of the app supersedes them, each kept by page and place so that it can be shown again when
// no annotation supersedes it any more.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillar {

struct SoftDarkDocumentMarks {
    std::optional<std::uint64_t> lastRenderedAnnotationsSignature;
    std::set<int> quillarAnnotatedPageIndices;
    std::set<std::string> hiddenEmbeddedMarkNames;
    std::set<int> hiddenEmbeddedMarkPages;

    struct HiddenEmbeddedMark {
        int pageIndex = 0;
        std::size_t position = 0;  // in the page's annotations
        std::string name;
    };
    std::vector<HiddenEmbeddedMark> hiddenEmbeddedMarks;
};

}  // namespace quillar
