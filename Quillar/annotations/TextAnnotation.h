#pragma once
// One highlight, underline, sticky note, free-text box or image area on a paper. So far the fields the library index
// reads; the rest of the record and its stored form come with the annotation model.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPendingOp.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct TextAnnotation {
    using RGBColor = TextAnnotationRGBColor;

    std::string id;  // unique within a paper
    AnnotationKind kind = AnnotationKind::highlight;
    std::vector<AnnotationPosition> positions;  // page rectangles; may be empty
    RGBColor color;
    std::optional<std::string> text;     // the quoted text; a free-text box's text
    std::optional<std::string> comment;  // the user's note; a sticky note's body
    TimePoint createdAt;
    AnnotationPendingOp pendingOp = AnnotationPendingOp::none;
    std::optional<TimePoint> tombstonedAt;  // set when deleted
    std::optional<StructuralAnchor> anchor;

    // The comment without white space and line breaks at either end; none when that is empty, and always none for a
    // sticky note, whose comment is its body.
    std::optional<std::string> trimmedComment() const;
    // Neither tombstoned nor waiting to be deleted remotely.
    bool isLive() const;
};

}  // namespace quillar
