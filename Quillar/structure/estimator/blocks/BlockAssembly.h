#pragma once
// The last step of the estimator's line pipeline: one walk over the classified lines in reading order that groups
// consecutive lines into the blocks of the document structure (paragraphs, headings, captions, reference entries,
// display equations, code listings, header/footer lines), gives each its id, reading order and section, re-reads
// some caption-role lines as running text, and builds the outline from the heading blocks.
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/blocks/ReferenceSections.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::DocumentStructureEstimator {

struct AssembledBlocks {
    std::vector<DocumentBlock> blocks;          // in reading order
    std::vector<DocumentOutlineNode> outline;   // roots, children nested; empty with fewer than two body headings
    std::vector<LineRole> roles;                // the roles given, with caption lines re-read as paragraph lines
};

// `roles` holds one role per line, the promoted headings already set to heading; `references` is the reference
// pass's result over the same lines.
AssembledBlocks assembleBlocks(const std::vector<Line>& lines, std::vector<LineRole> roles,
                               const ReferenceSections& references);

}  // namespace quillar::DocumentStructureEstimator
