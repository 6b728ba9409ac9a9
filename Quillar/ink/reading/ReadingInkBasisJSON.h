#pragma once
// The JSON object of a reading-ink basis: its field names as keys, absent optionals left out (never null). Reading
// requires "source" (any text), "uniqueChecked" and "capturedAt", takes a missing or null optional key as absent, and
// fails on a present key of the wrong type; a local row also requires "region", "rowWidth", "rowHeight" and
// "since". Dates take the coding of the file that holds the basis. Include from .cpp files only.
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"

namespace quillar {

// How the holding file writes and reads a date, such as ISO8601DateCoding: basisDateCoding<ISO8601DateCoding>().
struct BasisDateCoding {
    OrderedJSON (*encode)(TimePoint value, const CodingPath& path);
    void (*decode)(const JSON& json, TimePoint& value, const CodingPath& path);
};

template <class Coding>
constexpr BasisDateCoding basisDateCoding() {
    return {&Coding::encode, &Coding::decode};
}

// Keys in field order (a sorted-keys encoder reorders them). Throws RecordCodingError for a number that is not
// finite.
OrderedJSON readingInkBasisToJSON(const ReadingInkBasis& basis, BasisDateCoding dates, const CodingPath& path = {});
// Throws RecordCodingError naming the key that failed.
ReadingInkBasis readingInkBasisFromJSON(const JSON& json, BasisDateCoding dates, const CodingPath& path = {});

}  // namespace quillar
