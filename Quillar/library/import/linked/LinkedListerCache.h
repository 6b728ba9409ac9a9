#pragma once
// One caching lister per base folder, shared by the linked-files manager and every copier it makes. Any thread.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "Quillar/library/import/linked/CachedDirectoryLister.h"

namespace quillar {

class LinkedListerCache {
public:
    // The caching lister of the (resolved) base folder, made on first use over the file system.
    std::shared_ptr<CachedDirectoryLister> lister(const std::filesystem::path& base);
    // Drops every caching lister and with it every listing.
    void removeAll();

private:
    std::mutex lock_;
    std::map<std::string, std::shared_ptr<CachedDirectoryLister>> listers_;  // by the base folder's path
};

}  // namespace quillar
