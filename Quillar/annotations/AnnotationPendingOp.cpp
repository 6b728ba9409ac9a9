#include "Quillar/annotations/AnnotationPendingOp.h"

#include <array>

namespace quillar {

std::string_view rawValue(AnnotationPendingOp op) {
    switch (op) {
        case AnnotationPendingOp::none: return "none";
        case AnnotationPendingOp::create: return "create";
        case AnnotationPendingOp::update: return "update";
        case AnnotationPendingOp::delete_: return "delete";
        case AnnotationPendingOp::conflict: return "conflict";
    }
    return "none";
}

std::optional<AnnotationPendingOp> enumFromRawValue(std::type_identity<AnnotationPendingOp>, std::string_view raw) {
    static constexpr std::array all{AnnotationPendingOp::none, AnnotationPendingOp::create, AnnotationPendingOp::update,
                                    AnnotationPendingOp::delete_, AnnotationPendingOp::conflict};
    for (AnnotationPendingOp op : all)
        if (rawValue(op) == raw) return op;
    return std::nullopt;
}

}  // namespace quillar
