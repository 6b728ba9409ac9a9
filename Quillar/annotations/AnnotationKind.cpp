#include "Quillar/annotations/AnnotationKind.h"

#include <array>

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

std::string_view rawValue(AnnotationKind kind) {
    switch (kind) {
        case AnnotationKind::highlight: return "highlight";
        case AnnotationKind::stickyNote: return "sticky_note";
        case AnnotationKind::underline: return "underline";
        case AnnotationKind::freeText: return "text";
        case AnnotationKind::image: return "image";
    }
    return "highlight";
}

std::optional<AnnotationKind> enumFromRawValue(std::type_identity<AnnotationKind>, std::string_view raw) {
    static constexpr std::array all{AnnotationKind::highlight, AnnotationKind::stickyNote, AnnotationKind::underline,
                                    AnnotationKind::freeText, AnnotationKind::image};
    for (AnnotationKind kind : all)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string kindLabel(AnnotationKind kind) {
    switch (kind) {
        case AnnotationKind::highlight: return L10nCatalog::localizedText("annotation.kind.highlight");
        case AnnotationKind::stickyNote: return L10nCatalog::localizedText("annotation.kind.sticky");
        case AnnotationKind::underline: return L10nCatalog::localizedText("annotation.kind.underline");
        case AnnotationKind::freeText: return L10nCatalog::localizedText("annotation.kind.text");
        case AnnotationKind::image: return L10nCatalog::localizedText("annotation.kind.image");
    }
    return L10nCatalog::localizedText("annotation.kind.highlight");
}

bool isPointLike(AnnotationKind kind) {
    return kind == AnnotationKind::stickyNote || kind == AnnotationKind::freeText || kind == AnnotationKind::image;
}

}  // namespace quillar
