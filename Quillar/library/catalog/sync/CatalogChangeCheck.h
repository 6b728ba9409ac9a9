#pragma once
// Whether what a library change check found concerns the catalogue, so that it calls for a refresh.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

// `documents` are the catalogue's documents followed by its trashed ones. True when anything was counted or
// flagged, or when a changed key is a document's id or its attachment's file id.
bool catalogChangeNeedsRefresh(const std::vector<RemoteDocument>& documents, std::int64_t changeCount,
                               bool firstFlag, bool secondFlag, const std::set<std::string>& changedKeys);

}  // namespace quillar
