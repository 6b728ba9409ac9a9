#include "Quillar/ink/placement/InkPlacementResolver.h"

#include "Quillar/foundation/records/Hasher.h"

namespace quillar {

std::size_t hashValue(const InkPlacementResolver::Key& key) {
    Hasher hasher;
    hasher.combine(std::uint64_t(key.bucket));
    hasher.combine(std::uint64_t(key.index));
    return hasher.finalize();
}

}  // namespace quillar
