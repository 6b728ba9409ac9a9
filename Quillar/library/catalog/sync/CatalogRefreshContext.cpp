#include "Quillar/library/catalog/sync/CatalogRefreshContext.h"

namespace quillar {

bool CatalogRefreshContext::isCurrent(std::uint64_t modelGeneration, bool taskCancelled,
                                      const std::optional<std::string>& activeAccountID) const {
    if (modelGeneration != generation || taskCancelled) return false;
    return ownerAccountID == activeAccountID;
}

}  // namespace quillar
