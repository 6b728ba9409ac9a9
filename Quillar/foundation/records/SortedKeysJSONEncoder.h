#pragma once
// The encoder of documents that other devices read and that are compared as bytes (ink manifests, neutral ink
// documents, reading states): compact JSON on one line, the keys of every object in byte order, dates as
// ISO 8601 in UTC with whole seconds (build date values with `DateCoding`). The same value always gives the same
// bytes. Include from .cpp files only.
#include <string>

#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

class SortedKeysJSONEncoder {
public:
    using DateCoding = ISO8601DateCoding;

    // Throws RecordCodingError (nonFiniteNumber) for NaN or an infinity anywhere in the value, which JSON cannot
    // hold, and (nestingTooDeep) past maximumRecordNesting levels. Text that is not UTF-8 is written with U+FFFD in
    // place of the bad bytes.
    std::string encode(const OrderedJSON& value) const;
    std::string encode(const JSON& value) const;
};

inline SortedKeysJSONEncoder sortedKeysJSONEncoder() { return {}; }

}  // namespace quillar
