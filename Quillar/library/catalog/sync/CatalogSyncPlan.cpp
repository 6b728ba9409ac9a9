#include "Quillar/library/catalog/sync/CatalogSyncPlan.h"

namespace quillar {

bool CatalogSyncPlan::covers(const CatalogSyncPlan& running, const CatalogSyncPlan& requested) {
    if (running.isFullRefresh()) return true;
    return !requested.isFullRefresh();
}

}  // namespace quillar
