#pragma once
// The JSON object of a block identity: its field names as keys, absent optionals left out, fingerprints as JSON
// integers with all 64 bits. Reading requires "blockID", "kind", "sourcePage" and "prefix120"; the optional keys may
// be missing or null. Include from .cpp files only.
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"

namespace quillar {

// Keys in field order (a sorted-keys encoder reorders them).
OrderedJSON blockInkIdentityToJSON(const BlockInkIdentity& identity, const CodingPath& path = {});
// Throws RecordCodingError naming the key that failed.
BlockInkIdentity blockInkIdentityFromJSON(const JSON& json, const CodingPath& path = {});

}  // namespace quillar
