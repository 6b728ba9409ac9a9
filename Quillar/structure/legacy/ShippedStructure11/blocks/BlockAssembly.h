#pragma once
// The version-11 block builder: one pass over the document's classified lines in reading order, with at most one
// open block at a time, giving the blocks (ids block-1, block-2… and reading orders 0, 1… in the order they close)
// and the heuristic outline of the headings. A heading that reads References turns every later heading, equation
// and paragraph line into reference entries.
#include <utility>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

struct AssembledBlocks {
    std::vector<DocumentBlock> blocks;
    std::vector<DocumentOutlineNode> outline;
};

// `roles` holds one role per line; lines beyond the roles are left out.
AssembledBlocks assembleBlocks(const std::vector<Line>& lines, const std::vector<LineRole>& roles);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
