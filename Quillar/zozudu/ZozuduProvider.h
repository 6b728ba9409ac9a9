#pragma once
// The library facade of the signed-in Zozudu user. It works in the library named by activeGroupID (none: the
// user's own), which listings move; writes that must land in a given library set it first.
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/library/catalog/CatalogSyncSource.h"
#include "Quillar/library/catalog/LibraryCensusSource.h"

namespace quillar {

class ZozuduCensusTransport;

class ZozuduProvider : public CatalogSyncSource, public LibraryCensusSource {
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

    // ---- census: counts the library through censusTransport(); without one it fails as not available.
    LibraryCensus fetchCensus(const std::optional<std::string>& groupID, std::stop_token stop) override;
    virtual std::shared_ptr<ZozuduCensusTransport> censusTransport() const { return nullptr; }

private:
    mutable std::mutex groupMutex_;
    std::optional<std::string> activeGroupID_;
};

}  // namespace quillar
