#pragma once
// The library requests the catalogue model needs of the Zozudu client. Each call blocks, so callers run it on a
// worker; it throws ZozuduAPIError (or CancellationError once `stop` is requested).
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteGroup.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduItemPatch.h"
#include "Quillar/zozudu/ZozuduLibraryChanges.h"
#include "Quillar/zozudu/ZozuduItemResponse.h"

namespace quillar {

class ZozuduLibraryAPI {
public:
    virtual ~ZozuduLibraryAPI() = default;

    // The library's current version, read from a one-row listing of its top-level items.
    virtual std::int64_t fetchTopItemVersions(const std::string& userID, const std::optional<std::string>& groupID,
                                              std::stop_token stop) = 0;
    // The groups the user belongs to.
    virtual std::vector<RemoteGroup> fetchGroups(const std::string& userID, std::stop_token stop) = 0;
    // Reads the item, then writes the patch guarded by the version just read: a changed item fails the write.
    virtual void patchItem(const std::string& userID, const std::string& itemKey,
                           const std::optional<std::string>& groupID, ZozuduItemPatch patch, std::stop_token stop) = 0;
    virtual RemoteCollection createCollection(const std::string& userID, const std::string& name,
                                              const std::optional<std::string>& parentKey,
                                              const std::optional<std::string>& groupID, std::stop_token stop) = 0;

    // ---- library change check
    // What changed since `sinceVersion`. A client that cannot ask answers with an error, so no check ever takes
    // an unasked library for unchanged.
    virtual ZozuduLibraryChanges changesSinceVersion(const std::string& userID,
                                                     const std::optional<std::string>& groupID,
                                                     std::int64_t sinceVersion, std::stop_token stop) {
        (void)userID, (void)groupID, (void)sinceVersion, (void)stop;
        throw ZozuduAPIError::notImplemented("changes since a library version");
    }
    // ---- single items and their attachments
    // One item with its key and version.
    virtual ZozuduItemResponse fetchItemResponse(const std::string& userID, const std::string& itemKey,
                                                 const std::optional<std::string>& groupID, std::stop_token stop) = 0;
    // The item's child attachments, every page, in the order of the answer.
    virtual std::vector<ZozuduItemResponse> fetchChildAttachments(const std::string& userID,
                                                                  const std::string& parentKey,
                                                                  const std::optional<std::string>& groupID,
                                                                  std::stop_token stop) = 0;
    // Reads the item's version and deletes it guarded by that version; an item already gone counts as deleted.
    virtual void deleteItem(const std::string& userID, const std::string& itemKey,
                            const std::optional<std::string>& groupID, std::stop_token stop) = 0;
};

}  // namespace quillar
