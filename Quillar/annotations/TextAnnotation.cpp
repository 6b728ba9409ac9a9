#include "Quillar/annotations/TextAnnotation.h"

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

std::optional<std::string> TextAnnotation::trimmedComment() const {
    if (kind == AnnotationKind::stickyNote || !comment) return std::nullopt;
    std::string trimmed = trimmingWhitespaceAndNewlines(*comment);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

bool TextAnnotation::isLive() const { return !tombstonedAt && pendingOp != AnnotationPendingOp::delete_; }

}  // namespace quillar
