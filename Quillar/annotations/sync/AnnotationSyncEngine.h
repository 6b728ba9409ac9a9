#pragma once
// The annotation sync engine: it pushes a paper's pending annotation changes to the remote library and pulls the
// remote ones into the paper's annotation document. So far it holds the comparisons the pull merge uses to tell a
// remote record that merely echoes a local annotation from a new one; all are pure.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"

namespace quillar {

class AnnotationSyncEngine {
public:
    // Whether a remote type names the local kind: highlight with "highlight" or no type, sticky note with "note" or
    // "sticky_note", underline with "underline", free text with "text", image with "image" (exact texts).
    static bool kindMatchesRemoteType(AnnotationKind kind, const std::optional<std::string>& type);
    // Both lists non-empty and on the same pages, and on every page their bounding boxes overlap by an intersection
    // over union of at least 0.6, or, where a box has no area, lie within 2 points of each other at every edge.
    static bool boxesOverlap(const std::vector<AnnotationPosition>& local,
                             const std::vector<RemoteAnnotationDTO::Position>& remote);
    // The local list non-empty, both on the same pages, and on every page the centres of the bounding boxes within
    // 2 points of each other in x and in y.
    static bool centresClose(const std::vector<AnnotationPosition>& local,
                             const std::vector<RemoteAnnotationDTO::Position>& remote);
    // The remote copy of a point-sized local sticky note as it was sent: a note whose positions are the local ones
    // widened to 22-point boxes (within 0.01 point, in order), with the same text (none counts as empty) and colour.
    static bool isStickyNoteEcho(const TextAnnotation& local, const RemoteAnnotationDTO& remote);
};

}  // namespace quillar
