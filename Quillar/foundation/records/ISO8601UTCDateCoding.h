#pragma once
// A date field coded strictly as "YYYY-MM-DDTHH:MM:SSZ": UTC, whole seconds, the letter Z. Unlike ISO8601DateCoding
// it reads nothing else (no offset, no fraction), for stored files where any other form marks the file unreadable.
// Name it on the field: recordField<ISO8601UTCDateCoding>("created", &R::created). Include from .cpp files only.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

struct ISO8601UTCDateCoding {
    // The fraction of a second is dropped (every representable date has a four-digit year).
    static OrderedJSON encode(TimePoint value, const CodingPath& path);
    // Any other text, or a day or time that does not exist, fails with wrongType.
    static void decode(const JSON& json, TimePoint& value, const CodingPath& path);

    static std::optional<TimePoint> parse(std::string_view text);
};

}  // namespace quillar
