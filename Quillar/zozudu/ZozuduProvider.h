#pragma once
// The library facade of the signed-in Zozudu user. It works in the library named by activeGroupID (none: the
// user's own), which listings move; writes that must land in a given library set it first.
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/library/catalog/CatalogSyncSource.h"

namespace quillar {

class ZozuduProvider : public CatalogSyncSource {
public:
    std::optional<std::string> activeGroupID() const {
        std::lock_guard lock(groupMutex_);
        return activeGroupID_;
    }
    void setActiveGroupID(std::optional<std::string> groupID) {
        std::lock_guard lock(groupMutex_);
        activeGroupID_ = std::move(groupID);
    }

    // Files the item into the collection unless it is there already (library of activeGroupID).
    virtual void addToCollection(const std::string& itemKey, const std::string& collectionKey,
                                 std::stop_token stop) = 0;
    // Takes the item out of the collection (library of activeGroupID); written even when it was not there.
    virtual void removeFromCollection(const std::string& itemKey, const std::string& collectionKey,
                                      std::stop_token stop) = 0;

private:
    mutable std::mutex groupMutex_;
    std::optional<std::string> activeGroupID_;
};

}  // namespace quillar
