#include "Quillar/annotations/TextAnnotation.h"

#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(TextAnnotation)

TextAnnotation TextAnnotation::makeImageArea(std::vector<AnnotationPosition> positions, RGBColor color) {
    const TimePoint now = Clock::shared().now();
    TextAnnotation annotation;
    annotation.id = lowercased(makeUUIDString());
    annotation.kind = AnnotationKind::image;
    annotation.positions = std::move(positions);
    annotation.color = color;
    annotation.createdAt = now;
    annotation.lastModified = now;
    annotation.pendingOp = AnnotationPendingOp::create;
    return annotation;
}

std::optional<std::string> TextAnnotation::trimmedComment() const {
    if (kind == AnnotationKind::stickyNote) return std::nullopt;
    return trimmedNonEmpty(comment);
}

bool TextAnnotation::isLive() const { return !tombstonedAt && pendingOp != AnnotationPendingOp::delete_; }

}  // namespace quillar
