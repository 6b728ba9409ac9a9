#pragma once
// The sync operation an annotation still owes the remote library. The raw value is the case name (`delete_` is
// "delete").
#include <optional>
#include <string_view>
#include <type_traits>

namespace quillar {

enum class AnnotationPendingOp { none, create, update, delete_, conflict };

// "none", "create", "update", "delete", "conflict".
std::string_view rawValue(AnnotationPendingOp op);
std::optional<AnnotationPendingOp> enumFromRawValue(std::type_identity<AnnotationPendingOp>, std::string_view raw);

}  // namespace quillar
