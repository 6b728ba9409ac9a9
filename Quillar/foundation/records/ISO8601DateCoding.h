#pragma once
// A date field coded as an ISO 8601 internet date-time in whole seconds, such as "2025-03-01T09:15:42Z", instead of
// milliseconds since 1970. Name it on the field: recordField<ISO8601DateCoding>("capturedAt", &R::capturedAt).
// Writing drops the fraction of a second (rounding down); reading takes "Z" or a "+hh:mm"/"-hh:mm" offset and no
// fraction. Include from .cpp files only.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

struct ISO8601DateCoding {
    static OrderedJSON encode(TimePoint value, const CodingPath& path);
    static void decode(const JSON& json, TimePoint& value, const CodingPath& path);

    static std::string format(TimePoint value);
    static std::optional<TimePoint> parse(std::string_view text);
};

}  // namespace quillar
