#pragma once
// The reference list of a version-11 structure read as bibliographic entries, indexed by their numbers, so that a
// bracketed numeric citation such as [12] finds its entry.
#include <cstdint>
#include <map>
#include <vector>

#include "Quillar/citations/ReferenceEntry.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

namespace quillar::ShippedStructure11 {

struct ReferenceIndex {
    std::vector<ReferenceEntry> entries;              // in reading order
    std::map<std::int64_t, ReferenceEntry> byNumber;  // the first entry of each number; by position when none has one
};

// One entry per reference block of more than 7 characters (trimmed), in reading order. Never fails.
ReferenceIndex referenceIndex(const std::vector<DocumentBlock>& blocks);

}  // namespace quillar::ShippedStructure11
