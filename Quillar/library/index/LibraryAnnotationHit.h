#pragma once
// One annotation in a library-wide listing or search.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/annotations/AnnotationKind.h"

namespace quillar {

struct LibraryAnnotationHit {
    std::string annotationId;
    std::string fileId;
    std::optional<std::string> documentId;
    std::string documentTitle;
    AnnotationKind kind = AnnotationKind::highlight;
    std::string snippet;
    std::int64_t page = 1;
    std::optional<std::string> color;
    bool isFromZozudu = false;

    // Unique across papers: annotation ids are only unique within one paper's sidecar.
    std::string id() const { return fileId + ":" + annotationId; }
    bool operator==(const LibraryAnnotationHit&) const = default;
};

}  // namespace quillar
