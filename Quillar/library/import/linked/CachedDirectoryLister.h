#pragma once
// Remembers each folder's listing, so that a bulk download below one base folder reads each folder once. A listing
// is kept (cut to its first 10,000 entries) until the whole lister is dropped; failures are not kept.
#include <map>
#include <memory>
#include <mutex>

#include "Quillar/library/import/linked/DirectoryLister.h"

namespace quillar {

class CachedDirectoryLister final : public DirectoryLister {
public:
    static constexpr std::size_t maximumEntries = 10000;

    explicit CachedDirectoryLister(std::shared_ptr<DirectoryLister> base) : base_(std::move(base)) {}

    std::vector<LinkedDirectoryEntry> list(const std::vector<std::string>& components) override;
    std::vector<LinkedDirectoryEntry> sortedList(const std::vector<std::string>& components) override;

private:
    struct Listing {
        std::vector<LinkedDirectoryEntry> entries;  // as the file system gave them
        std::vector<LinkedDirectoryEntry> sorted;   // by name
    };
    std::shared_ptr<const Listing> listing(const std::vector<std::string>& components);

    std::shared_ptr<DirectoryLister> base_;
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<const Listing>> cache_;  // by the components joined with "/"
};

}  // namespace quillar
