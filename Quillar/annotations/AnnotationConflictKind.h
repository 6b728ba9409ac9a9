#pragma once
// Why an annotation is in conflict with its remote copy. The raw value is the case name.
#include <optional>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class AnnotationConflictKind {
    edited,         // the remote copy changed while a local change was pending
    remoteDeleted,  // the remote copy disappeared while a local update or conflict was pending
    duplicate,      // a remote annotation without a local key matches a local one still waiting to be created
};

// "edited", "remoteDeleted", "duplicate".
std::string_view rawValue(AnnotationConflictKind kind);
std::optional<AnnotationConflictKind> enumFromRawValue(std::type_identity<AnnotationConflictKind>, std::string_view raw);

}  // namespace quillar
