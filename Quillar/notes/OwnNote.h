#pragma once
// One reading note of the user's, as the note organiser receives it from the cross-paper analysis: the annotation with
// its paper's ids, library group and title, and the id the reference server knows it by.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/annotations/AnnotationKind.h"

namespace quillar {

struct OwnNote {
    std::string id;                                 // the annotation's id
    std::string fileId;
    std::optional<std::string> documentId;
    std::optional<std::string> groupId;             // the library group of the paper's document
    std::string paperTitle;
    std::int64_t page = 0;                          // 0-based
    std::string note;
    std::optional<std::string> quote;
    AnnotationKind kind = AnnotationKind::highlight;
    bool isFromZozudu = false;                      // cached from the reference library, not written here
    std::optional<std::string> blockId;
    std::optional<std::string> remoteAnnotationId;  // the annotation's id on the reference server

    bool operator==(const OwnNote&) const = default;
};

}  // namespace quillar
