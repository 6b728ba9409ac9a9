#include "Quillar/library/import/linked/LinkedListerCache.h"

#include "Quillar/library/import/linked/FolderDirectoryLister.h"

namespace quillar {

std::shared_ptr<CachedDirectoryLister> LinkedListerCache::lister(const std::filesystem::path& base) {
    std::lock_guard lock(lock_);
    auto& lister = listers_[base.string()];
    if (!lister) lister = std::make_shared<CachedDirectoryLister>(std::make_shared<FolderDirectoryLister>(base));
    return lister;
}

void LinkedListerCache::removeAll() {
    std::map<std::string, std::shared_ptr<CachedDirectoryLister>> dropped;
    std::lock_guard lock(lock_);
    dropped.swap(listers_);
}

}  // namespace quillar
