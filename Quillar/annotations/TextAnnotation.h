#pragma once
// One highlight, underline, sticky note, free-text box or image area on a paper: the value every part of the
// annotation model, the views, the index and sync pass around. Its file form is the annotation sidecar's
// (AnnotationSidecarCoder); equality and hashing take every field, exactly.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationConflictKind.h"
#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/annotations/AnnotationPendingOp.h"
#include "Quillar/annotations/AnnotationPosition.h"
#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/TextAnnotationQuillarInkColor.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

class ProfileDirectory;
struct RemoteAnnotationDTO;

// Dates of the sidecar file: ISO 8601 in UTC with milliseconds (AnnotationSidecarDateCoding.h).
struct AnnotationSidecarDateCoding;
// An annotation object of the sidecar file, where a missing "createdAt" reads as "lastModified".
struct TextAnnotationSidecarCoding;

struct TextAnnotation {
    using RGBColor = TextAnnotationRGBColor;
    using QuillarInkColor = TextAnnotationQuillarInkColor;

    std::string id;                                  // unique within a paper; new ones a lower-case UUID
    std::optional<std::string> serverAnnotationKey;  // the remote library's key, once pushed
    AnnotationKind kind = AnnotationKind::highlight;
    std::vector<AnnotationPosition> positions;  // page rectangles; may be empty
    RGBColor color;
    std::optional<std::string> text;     // the quoted text; a free-text box's text
    std::optional<std::string> comment;  // the user's note; a sticky note's body
    std::optional<double> fontSize;      // of a free-text box, in points (14 when absent)
    std::optional<double> rotation;      // degrees, 0 up to 360
    TimePoint createdAt;
    TimePoint lastModified;  // of the last content change; the newer copy wins a merge
    std::optional<std::string> authorProfileId;
    std::optional<std::string> authorDisplayName;
    AnnotationPendingOp pendingOp = AnnotationPendingOp::none;
    std::optional<TimePoint> tombstonedAt;         // set when deleted; the record stays until the deletion syncs
    std::optional<TimePoint> ackedRemoteModified;  // the remote modification time last acknowledged
    std::optional<AnnotationConflictKind> conflictKind;
    std::optional<StructuralAnchor> anchor;

    // A new image area: a fresh id, the given rectangles and colour, created and modified now, pending creation;
    // everything optional absent (the document fills author and anchor when it inserts it).
    static TextAnnotation makeImageArea(std::vector<AnnotationPosition> positions, RGBColor color);

    // The local form of a remote record under the given local id: its key, kind (from its type and positions),
    // positions, colour (255, 230, 0 when it has none), texts, sizes and author; nothing pending, no tombstone, no
    // conflict, no anchor. Its times are limited to `now` (the shared clock when absent) when they lie more than 300
    // seconds ahead; the acknowledged time keeps the record's time as received. The author's name comes from the
    // profile directory when one is given.
    static TextAnnotation fromRemote(const RemoteAnnotationDTO& record, std::string localId,
                                     const ProfileDirectory* profiles = nullptr,
                                     std::optional<TimePoint> now = std::nullopt);

    // The localised name of the kind.
    std::string kindLabel() const;
    // The localised sync state; none for an annotation that was never pushed and owes nothing.
    std::optional<std::string> syncStatusLabel() const;
    // Who wrote it, as lists and the history show it: the display name when not empty; else "profile " and the
    // first 8 characters of the profile id (all of a shorter one) and "…"; else this machine's label.
    std::string authorLabel() const;
    // The comment without white space and line breaks at either end; none when that is empty, and always none for a
    // sticky note, whose comment is its body.
    std::optional<std::string> trimmedComment() const;
    // Neither tombstoned nor waiting to be deleted remotely.
    bool isLive() const;
};

bool operator==(const TextAnnotation& a, const TextAnnotation& b);
std::size_t hashValue(const TextAnnotation& annotation);

constexpr auto recordFields(std::type_identity<TextAnnotation>) {
    using R = TextAnnotation;
    using Date = AnnotationSidecarDateCoding;
    return std::tuple{recordField("id", &R::id),
                      recordField("serverAnnotationKey", &R::serverAnnotationKey),
                      recordField("kind", &R::kind),
                      recordField("positions", &R::positions),
                      recordField("color", &R::color),
                      recordField("text", &R::text),
                      recordField("comment", &R::comment),
                      recordField("fontSize", &R::fontSize),
                      recordField("rotation", &R::rotation),
                      recordField<Date>("createdAt", &R::createdAt),
                      recordField<Date>("lastModified", &R::lastModified),
                      recordField("authorProfileId", &R::authorProfileId),
                      recordField("authorDisplayName", &R::authorDisplayName),
                      recordField("pendingOp", &R::pendingOp),
                      recordField<Date>("tombstonedAt", &R::tombstonedAt),
                      recordField<Date>("ackedRemoteModified", &R::ackedRemoteModified),
                      recordField("conflictKind", &R::conflictKind),
                      recordField("anchor", &R::anchor)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::TextAnnotation)
