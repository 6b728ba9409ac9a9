#pragma once
// Finds the user's own annotations across the library for a search text: through the index's full-text tables when
// it holds annotations, else by reading every annotation sidecar.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/index/LibraryAnnotationHit.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/library/index/LibraryIndexSources.h"

namespace quillar {

class LibraryAnnotationSearch {
public:
    explicit LibraryAnnotationSearch(LibraryIndex& index = LibraryIndex::shared(),
                                     LibraryIndexSources sources = LibraryIndexSources::live());

    std::vector<LibraryAnnotationHit> search(const std::string& query, const std::vector<RemoteDocument>& documents,
                                             std::size_t limit,
                                             const std::optional<LibraryIndex::AnnotationScope>& scope = std::nullopt);
    // The sidecar path alone. Only hits inside the scope count toward the limit.
    std::vector<LibraryAnnotationHit> scanSidecars(
        const std::string& query, const std::vector<RemoteDocument>& documents, std::size_t limit,
        const std::optional<LibraryIndex::AnnotationScope>& scope = std::nullopt);

private:
    LibraryIndex& index_;
    LibraryIndexSources sources_;
};

}  // namespace quillar
