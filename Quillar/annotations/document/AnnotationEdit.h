#pragma once
// One undoable change of a paper's annotations: an annotation inserted, one removed, or one replaced by another.
// A value; the undo and redo stacks own their edits.
#include <variant>

#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

struct AnnotationEdit {
    struct Inserted {
        TextAnnotation annotation;
        bool operator==(const Inserted&) const = default;
    };
    struct Removed {
        TextAnnotation annotation;
        bool operator==(const Removed&) const = default;
    };
    struct Replaced {
        TextAnnotation before;
        TextAnnotation after;
        bool operator==(const Replaced&) const = default;
    };

    std::variant<Inserted, Removed, Replaced> change;

    static AnnotationEdit inserted(TextAnnotation annotation) { return {Inserted{std::move(annotation)}}; }
    static AnnotationEdit removed(TextAnnotation annotation) { return {Removed{std::move(annotation)}}; }
    static AnnotationEdit replaced(TextAnnotation before, TextAnnotation after) {
        return {Replaced{std::move(before), std::move(after)}};
    }

    bool operator==(const AnnotationEdit&) const = default;
};

}  // namespace quillar
