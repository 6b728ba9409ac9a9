#pragma once
// The body of one annotation to be created in Zozudu.
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"

namespace quillar {

struct ZozuduAnnotationWrite {
    std::string itemType = "annotation";
    std::string parentItem;
    std::string annotationType;
    std::optional<std::string> annotationText;
    std::optional<std::string> annotationComment;
    std::optional<std::string> annotationColor;
    std::optional<std::string> annotationPageLabel;
    std::string annotationPosition;  // the position's JSON text
    std::optional<std::string> annotationSortIndex;

    // The write that creates `remote` as a Zozudu annotation; none when it names no parent attachment.
    static std::optional<ZozuduAnnotationWrite> fromRemote(const RemoteAnnotationDTO& remote);

    bool operator==(const ZozuduAnnotationWrite&) const = default;
};

}  // namespace quillar
