#include "Quillar/library/catalog/CatalogSyncPlan.h"

namespace quillar {

bool CatalogSyncPlan::covers(const CatalogSyncPlan& running, const CatalogSyncPlan& requested) {
    if (running.isFullRefresh()) return true;
    return !requested.isFullRefresh();
}

}  // namespace quillar
