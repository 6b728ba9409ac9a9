#pragma once
// One scheduled catalogue write: what it writes, the completion its waiters share and whether one waits.
#include <memory>

#include "Quillar/foundation/concurrency/TaskCompletion.h"
#include "Quillar/library/catalog/persistence/CatalogPersistDemand.h"
#include "Quillar/library/catalog/persistence/CatalogPersistInputs.h"

namespace quillar {

struct ScheduledCatalogWrite {
    CatalogPersistInputs inputs;
    std::shared_ptr<TaskCompletion> task;
    std::shared_ptr<CatalogPersistDemand> demand;
};

}  // namespace quillar
