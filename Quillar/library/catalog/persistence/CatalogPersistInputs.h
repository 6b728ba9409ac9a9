#pragma once
// What one scheduled catalogue write puts into the file: a copy of the model's catalogue taken on the main thread.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"

namespace quillar {

struct CatalogPersistInputs {
    std::filesystem::path file;
    std::string scopeKey;
    TimePoint syncedAt;
    std::vector<RemoteDocument> documents;
    std::vector<RemoteCollection> collections;
    std::vector<RemoteGroup> groups;
    std::map<std::string, std::set<std::string>> documentIDsByCollection;
    std::optional<std::int64_t> libraryVersion;

    bool operator==(const CatalogPersistInputs&) const = default;

    // The file's record: schema 1, each membership set as a list in ascending order.
    LibraryCatalogSnapshot snapshot() const;
};

}  // namespace quillar
