#pragma once
// What one catalogue refresh belongs to, fixed by its starter. A result of the refresh may be applied only while
// the model is still on its generation, the refresh was not cancelled and the active account is the one it began
// with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Quillar/library/catalog/sync/CatalogSyncPlan.h"
#include "Quillar/library/catalog/sync/CatalogSyncSource.h"

namespace quillar {

struct CatalogRefreshContext {
    std::uint64_t generation = 0;
    std::optional<std::string> ownerAccountID;  // the active account when the refresh started
    std::shared_ptr<CatalogSyncSource> source;
    std::optional<std::string> groupID;  // none for the personal library
    CatalogSyncPlan plan;

    // `activeAccountID` is the active account now (none when no account is active).
    bool isCurrent(std::uint64_t modelGeneration, bool taskCancelled,
                   const std::optional<std::string>& activeAccountID) const;
};

}  // namespace quillar
