#include "Quillar/library/catalog/sync/CatalogChangeCheck.h"

namespace quillar {

bool catalogChangeNeedsRefresh(const std::vector<RemoteDocument>& documents, std::int64_t changeCount,
                               bool firstFlag, bool secondFlag, const std::set<std::string>& changedKeys) {
    if (changeCount > 0 || firstFlag || secondFlag) return true;
    if (changedKeys.empty()) return false;
    for (const auto& document : documents) {
        if (changedKeys.count(document.id)) return true;
        if (document.fileID && changedKeys.count(*document.fileID)) return true;
    }
    return false;
}

}  // namespace quillar
