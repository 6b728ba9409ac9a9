#pragma once
// One entry of a paper's annotation change log: who did what to which annotation and when, with a short summary
// and, where the action keeps one, the annotation as it was before. Stored in the sidecar's "changeLog", newest
// first.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/annotations/AnnotationHistoryAction.h"
#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

struct AnnotationHistoryEntry {
    std::string id;  // a lower-case UUID of its own
    TimePoint at;
    AnnotationHistoryAction action = AnnotationHistoryAction::created;
    std::string annotationId;
    std::optional<AnnotationKind> kind;
    std::optional<std::int64_t> page;     // of the annotation's first rectangle, from 1
    std::optional<std::string> summary;   // up to 120 characters of its text or comment
    std::optional<std::string> actorProfileId;
    std::string actorDisplayName;
    std::optional<TextAnnotation> before;  // the whole annotation before the change

    // A state to go back to: a before state of an update, a deletion, a remote sync or a conflict settled for the
    // remote copy.
    bool canRestore() const;
};

bool operator==(const AnnotationHistoryEntry& a, const AnnotationHistoryEntry& b);
std::size_t hashValue(const AnnotationHistoryEntry& entry);

constexpr auto recordFields(std::type_identity<AnnotationHistoryEntry>) {
    using R = AnnotationHistoryEntry;
    return std::tuple{recordField("id", &R::id),
                      recordField<AnnotationSidecarDateCoding>("at", &R::at),
                      recordField("action", &R::action),
                      recordField("annotationId", &R::annotationId),
                      recordField("kind", &R::kind),
                      recordField("page", &R::page),
                      recordField("summary", &R::summary),
                      recordField("actorProfileId", &R::actorProfileId),
                      recordField("actorDisplayName", &R::actorDisplayName),
                      recordField<TextAnnotationSidecarCoding>("before", &R::before)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::AnnotationHistoryEntry)
