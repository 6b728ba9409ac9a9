#pragma once
// Where a catalogue refresh reads the remote library from. Fetches block, so the refresh runs them on workers;
// they throw on failure (CancellationError once `stop` is requested).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteCollection.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

class ZozuduLibraryAPI;

class CatalogSyncSource {
public:
    using Membership = std::map<std::string, std::set<std::string>>;  // collection key → document ids
    // Called on the fetching worker with the number of documents fetched so far.
    using Progress = std::function<void(std::int64_t)>;

    virtual ~CatalogSyncSource() = default;

    virtual std::string userID() const = 0;
    virtual std::shared_ptr<ZozuduLibraryAPI> libraryAPI() const = 0;

    // The library's top-level documents; also records which collections hold them (see lastDocumentsMembership).
    virtual std::vector<RemoteDocument> documents(const std::optional<std::string>& groupID, const Progress& progress,
                                                  std::stop_token stop) = 0;
    virtual std::vector<RemoteCollection> collections(const std::optional<std::string>& groupID,
                                                      std::stop_token stop) = 0;
    virtual std::vector<RemoteDocument> trashedDocuments(const std::optional<std::string>& groupID,
                                                         std::stop_token stop) = 0;
    // A copy of the membership the last documents() call recorded, taken under the source's lock.
    virtual Membership lastDocumentsMembership() const = 0;
};

}  // namespace quillar
