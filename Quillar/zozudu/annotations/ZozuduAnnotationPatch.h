#pragma once
// A change to an existing Zozudu annotation: exactly the members it carries are changed.
#include <optional>
#include <string>

namespace quillar {

struct ZozuduAnnotationPatch {
    std::optional<std::string> annotationText;
    std::optional<std::string> annotationComment;
    std::optional<std::string> annotationColor;
    std::optional<std::string> annotationPageLabel;
    std::optional<std::string> annotationPosition;  // the position's JSON text
    std::optional<std::string> annotationSortIndex;

    bool operator==(const ZozuduAnnotationPatch&) const = default;
};

}  // namespace quillar
