#pragma once
// The date form of annotation sidecars, which other devices read and write: written as an ISO 8601 internet
// date-time in UTC with three fractional digits, "2024-03-05T14:07:09.123Z" (anything finer than a millisecond is
// dropped); read with or without a fraction, with "Z" or a "+hh:mm"/"-hh:mm" offset. Any other text fails the whole
// file with AnnotationSidecarDateError ("Bad date: " and the text). Include from .cpp files only.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/diagnostics/Error.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

// A sidecar date that neither form reads.
class AnnotationSidecarDateError : public Error {
public:
    explicit AnnotationSidecarDateError(std::string text) : Error("Bad date: " + text), text_(std::move(text)) {}
    const std::string& text() const noexcept { return text_; }

private:
    std::string text_;
};

struct AnnotationSidecarDateCoding {
    static OrderedJSON encode(TimePoint value, const CodingPath& path);
    // A value that is not a string fails with RecordCodingError (wrongType), a string neither form reads with
    // AnnotationSidecarDateError.
    static void decode(const JSON& json, TimePoint& value, const CodingPath& path);

    static std::string format(TimePoint value);
    // Milliseconds are kept, finer digits dropped, so that a date read back equals the one written.
    static std::optional<TimePoint> parse(std::string_view text);
};

}  // namespace quillar
