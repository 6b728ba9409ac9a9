#include "Quillar/annotations/AnnotationConflictKind.h"

#include <array>

namespace quillar {

std::string_view rawValue(AnnotationConflictKind kind) {
    switch (kind) {
        case AnnotationConflictKind::edited: return "edited";
        case AnnotationConflictKind::remoteDeleted: return "remoteDeleted";
        case AnnotationConflictKind::duplicate: return "duplicate";
    }
    return "edited";
}

std::optional<AnnotationConflictKind> enumFromRawValue(std::type_identity<AnnotationConflictKind>,
                                                       std::string_view raw) {
    static constexpr std::array all{AnnotationConflictKind::edited, AnnotationConflictKind::remoteDeleted,
                                    AnnotationConflictKind::duplicate};
    for (AnnotationConflictKind kind : all)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

}  // namespace quillar
