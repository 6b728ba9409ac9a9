#include "Quillar/library/import/linked/CachedDirectoryLister.h"

namespace quillar {

namespace {

std::string cacheKey(const std::vector<std::string>& components) {
    std::string key;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) key += '/';
        key += components[i];
    }
    return key;
}

}  // namespace

std::shared_ptr<const CachedDirectoryLister::Listing> CachedDirectoryLister::listing(
    const std::vector<std::string>& components) {
    const std::string key = cacheKey(components);
    {
        std::lock_guard lock(lock_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    }
    // The file system is read outside the lock; two callers that miss together both list, and the later store wins.
    auto fresh = std::make_shared<Listing>();
    fresh->entries = base_->list(components);
    if (fresh->entries.size() > maximumEntries) fresh->entries.resize(maximumEntries);
    fresh->sorted = fresh->entries;
    sortByName(fresh->sorted);
    std::lock_guard lock(lock_);
    cache_[key] = fresh;
    return fresh;
}

std::vector<LinkedDirectoryEntry> CachedDirectoryLister::list(const std::vector<std::string>& components) {
    return listing(components)->entries;
}

std::vector<LinkedDirectoryEntry> CachedDirectoryLister::sortedList(const std::vector<std::string>& components) {
    return listing(components)->sorted;
}

}  // namespace quillar
