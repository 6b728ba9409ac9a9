#pragma once
// The JSON object of a reading state, for the coders that hold a parsed document. Include from .cpp files only.
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/reading/DocumentReadingState.h"

namespace quillar {

OrderedJSON readingStateToJSON(const DocumentReadingState& state);
// Throws RecordCodingError.
DocumentReadingState readingStateFromJSON(const JSON& json, const CodingPath& path = {});

}  // namespace quillar
