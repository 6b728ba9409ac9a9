#pragma once
// The one encoder and decoder of annotation sidecar files, shared by the store, its by-document mirrors and the
// backup payloads. Other devices read these files, so the form is fixed: compact JSON with the keys of every object
// sorted, "/" written "\/", dates as AnnotationSidecarDateCoding writes them, absent optional values left out (never
// null), reals in their shortest exact form (a whole number without a fraction), integers in full (a block
// fingerprint is an exact unsigned 64-bit integer).
#include <string>
#include <string_view>

#include "Quillar/annotations/AnnotationDocumentFile.h"

namespace quillar {

class AnnotationSidecarCoder {
public:
    // "supersededEmbeddedMarks" only when not empty; every other top-level key always. A coordinate, font size or
    // rotation that is not finite refuses the whole file (RecordCodingError nonFiniteNumber).
    static std::string encode(const AnnotationDocumentFile& file);
    // The whole file or nothing: RecordCodingError for bytes that are not JSON, a required key missing, a value of
    // another type, an unknown kind, operation, conflict kind or action, a number that does not fit its field;
    // AnnotationSidecarDateError for a date in neither form. A missing "schemaVersion" reads as 1, missing lists as
    // empty, a missing "createdAt" of an annotation as its "lastModified". Keys not listed are ignored.
    static AnnotationDocumentFile decode(std::string_view bytes);
};

}  // namespace quillar
