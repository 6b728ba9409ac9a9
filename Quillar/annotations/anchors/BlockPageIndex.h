#pragma once
// Page number → indices (ascending, each once) of the blocks of a structure that have a quad on that page and may
// anchor an annotation (blockIndicesByPage in AnchorBlockLookup.h builds it).
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace quillar {

using BlockPageIndex = std::map<std::int64_t, std::vector<std::size_t>>;

}  // namespace quillar
