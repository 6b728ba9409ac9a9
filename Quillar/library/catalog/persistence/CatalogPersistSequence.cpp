#include "Quillar/library/catalog/persistence/CatalogPersistSequence.h"

namespace quillar {

std::uint64_t CatalogPersistSequence::advance(const std::filesystem::path& file) {
    std::lock_guard lock(lock_);
    return ++latest_[file];
}

std::optional<std::uint64_t> CatalogPersistSequence::latest(const std::filesystem::path& file) const {
    std::lock_guard lock(lock_);
    auto found = latest_.find(file);
    if (found == latest_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quillar
