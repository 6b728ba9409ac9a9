#pragma once
// What a text annotation is. The raw value is what sidecars and the library index store.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillar {

// highlight "highlight", stickyNote "sticky_note", underline "underline", freeText "text", image "image".
enum class AnnotationKind { highlight, stickyNote, underline, freeText, image };

std::string_view rawValue(AnnotationKind kind);
// None for a text that names no kind.
std::optional<AnnotationKind> enumFromRawValue(std::type_identity<AnnotationKind>, std::string_view raw);

// The localised name of the kind: "annotation.kind.highlight", ".sticky", ".underline", ".text" or ".image".
std::string kindLabel(AnnotationKind kind);
// Sticky notes, free-text boxes and image areas are placed by the centre of their first rectangle; highlights and
// underlines by the text they cover.
bool isPointLike(AnnotationKind kind);

}  // namespace quillar
