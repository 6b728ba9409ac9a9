#include "Quillar/ink/document/LineKey.h"

#include "Quillar/foundation/records/Hasher.h"

namespace quillar {

std::size_t hashValue(const LineKey& key) {
    Hasher hasher;
    hasher.combine(std::uint64_t(key.page));
    hasher.combine(std::string_view(key.text));
    return hasher.finalize();
}

}  // namespace quillar
