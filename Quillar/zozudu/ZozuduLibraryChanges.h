#pragma once
// What changed in a library since a stored version: the changed top-level items, two flags for changes the count
// does not show (more items changed than were listed; collections or searches changed) and the deleted keys.
#include <cstdint>
#include <set>
#include <string>

namespace quillar {

struct ZozuduLibraryChanges {
    std::int64_t changedItemCount = 0;
    bool moreItemsChanged = false;
    bool otherObjectsChanged = false;
    std::set<std::string> deletedKeys;
};

}  // namespace quillar
