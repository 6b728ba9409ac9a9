#pragma once
// The content of a paper's annotation sidecar: its annotations (tombstones included), the change log and the two
// lists of identifiers a pull or the PDF's own marks must not bring back. Other devices read and write the same
// file; its one coder is AnnotationSidecarCoder.
#include <cstdint>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationHistoryEntry.h"
#include "Quillar/annotations/TextAnnotation.h"

namespace quillar {

struct AnnotationDocumentFile {
    static constexpr std::int64_t currentSchemaVersion = 1;

    std::int64_t schemaVersion = currentSchemaVersion;
    std::string fileId;
    TimePoint updatedAt;
    std::vector<TextAnnotation> annotations;  // in document order
    std::vector<AnnotationHistoryEntry> changeLog;  // newest first
    std::vector<std::string> suppressedRemoteAnnotationIDs;
    std::vector<std::string> supersededEmbeddedMarks;

    // Two copies of one paper's file made one (this one `a`, the argument `b`): an annotation in both keeps the
    // tombstoned copy when only one is, else the one modified strictly later, `a`'s on a tie; `b`'s other
    // annotations are appended. Change-log entries are joined by id and ordered newest first (stable); the id lists
    // are joined keeping `a`'s order; the file id is `a`'s unless empty; the later update time and the larger
    // version win. A repeated id within `a` is merged into its first occurrence.
    AnnotationDocumentFile merging(const AnnotationDocumentFile& other) const;
    // Annotations neither tombstoned nor pending deletion.
    std::int64_t liveAnnotationCount() const;

    bool operator==(const AnnotationDocumentFile&) const = default;
};

}  // namespace quillar
