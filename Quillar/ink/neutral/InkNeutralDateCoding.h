#pragma once
// Dates in neutral ink documents: ISO 8601 internet date-times in whole seconds, "Z" or a "+hh:mm"/"-hh:mm" offset
// when read, always "Z" when written, never a fraction. Peers write dates the clock cannot hold (a document with no
// ink is dated "0001-01-01T00:00:00Z"), so a date outside the clock's range reads as the nearest end of it instead
// of failing the document; the earliest end is the documents' distant past and is written back as
// "0001-01-01T00:00:00Z". Include from .cpp files only.
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

struct InkNeutralDateCoding {
    static OrderedJSON encode(TimePoint value, const CodingPath& path);
    // Throws RecordCodingError (wrongType) for anything but such a date text.
    static void decode(const JSON& json, TimePoint& value, const CodingPath& path);

    static std::string format(TimePoint value);
    static std::optional<TimePoint> parse(std::string_view text);

    // The earliest and latest whole seconds the clock holds.
    static TimePoint distantPast();
    static TimePoint distantFuture();
};

}  // namespace quillar
