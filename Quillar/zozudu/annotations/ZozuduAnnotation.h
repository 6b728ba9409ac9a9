#pragma once
// The `data` member of a Zozudu annotation item, decoded leniently (see ZozuduAnnotationJSON).
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/zozudu/annotations/ZozuduAnnotationPosition.h"

namespace quillar {

struct ZozuduAnnotation {
    enum class AnnotationType { highlight, underline, note, text, image, ink, unknown };

    std::string key;
    std::int64_t version = 0;
    AnnotationType annotationType = AnnotationType::unknown;
    std::optional<std::string> annotationText;
    std::optional<std::string> annotationComment;
    std::optional<std::string> annotationColor;
    std::optional<std::string> annotationPageLabel;
    std::optional<ZozuduAnnotationPosition> annotationPosition;
    std::optional<std::string> annotationSortIndex;
    std::string parentItem;
    std::optional<std::string> dateAdded;
    std::optional<std::string> dateModified;
    std::optional<std::string> md5;

    // "highlight", "underline", "note", "text", "image", "ink", "unknown".
    static std::string rawValue(AnnotationType type);
    // Exact match of a raw value; anything else is unknown.
    static AnnotationType annotationTypeNamed(const std::string& text);

    bool operator==(const ZozuduAnnotation&) const = default;
};

}  // namespace quillar
