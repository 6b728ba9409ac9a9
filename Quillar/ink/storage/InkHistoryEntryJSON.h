#pragma once
// The JSON object of an ink history entry, as the ink manifest holds it: exactly the keys "id", "at" (ISO 8601,
// whole seconds), "action" (a raw value of InkHistoryAction), "pageIndex" and "actorLabel", all required. Include
// from .cpp files only.
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/ink/storage/InkHistoryEntry.h"

namespace quillar {

OrderedJSON inkHistoryEntryToJSON(const InkHistoryEntry& entry, const CodingPath& path = {});
// Throws RecordCodingError naming the key that failed.
InkHistoryEntry inkHistoryEntryFromJSON(const JSON& json, const CodingPath& path = {});

}  // namespace quillar
