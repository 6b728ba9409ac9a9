#pragma once
// Small operations of the passes that confirm headings, find the reference list and assemble blocks and the
// outline: whether a line fills its column, the next body lines, whether a reference label carries on a numbered
// list, the line map entry of a listing line, block ids, and closing open outline levels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/listings/Listings.h"
#include "Quillar/structure/model/DocumentAST.h"
#include "Quillar/structure/model/DocumentBlockLine.h"

namespace quillar::DocumentStructureEstimator {

// The label of a numbered reference entry: its style (1 "[n]", 2 "n.", 3 "(n)", 4 "n)") and its number.
struct ReferenceLabel {
    int style = 1;
    std::int64_t number = 0;
    bool operator==(const ReferenceLabel&) const = default;
};

// The numbered reference list being read: its label style, its last number and how many entries it has.
struct ReferenceSequence {
    int style = 1;
    std::int64_t lastNumber = 0;
    std::int64_t count = 0;
    bool operator==(const ReferenceSequence&) const = default;
};

// The label at the start of a text by referenceNumberPattern; none when the text opens with no label.
std::optional<ReferenceLabel> referenceLabel(std::u16string_view text);

// Whether the line is at least 0.8 of its column wide; none while the line has no column width.
std::optional<bool> fillsColumn(std::size_t index, const std::vector<Line>& lines);

// Up to `limit` indices before `end`, from `start` (or the one after it), whose role is not headerFooter.
std::vector<std::size_t> nextBodyLineIndices(std::size_t start, bool includingStart, std::size_t limit,
                                             std::size_t end, const std::vector<LineRole>& roles);

// The label has the sequence's style and a number 1 to 6 past its last one, so up to five entries may be missing.
bool continuesReferenceNumbering(const ReferenceLabel& label, const std::optional<ReferenceSequence>& sequence);

// The line map entry of the line at `position` of a listing block. Where the listing's copy of the line runs past
// the line's own page characters it is cut back to them, with the inserted spaces beyond the cut dropped.
DocumentBlockLine listingBlockLine(std::size_t position, const Line& line, const ListingText& listing);

// The next provisional block id: "block-1", "block-2", …
std::string nextBlockId(std::int64_t& counter);

// Open outline levels, innermost last.
using OutlineStack = std::vector<std::pair<std::int64_t, DocumentOutlineNode>>;
// Closes open nodes until at most `level` remain, each becoming a child of the node under it (or a root).
void closeOutlineLevels(std::size_t level, OutlineStack& stack, std::vector<DocumentOutlineNode>& roots);

// The entries without a level of their own, in order.
// Entries without a level whose titles carry the labels physics journals number headings with: when both
// Roman-numbered sections and lettered subsections are there, the sections take level 0 and the subsections 1.
void settleLabelledLevels(std::vector<SizedOutlineEntry<DocumentOutlineNode>>& entries);
std::vector<SizedOutlineEntry<DocumentOutlineNode>> topLevelOutlineEntries(
    const std::vector<SizedOutlineEntry<DocumentOutlineNode>>& entries);

}  // namespace quillar::DocumentStructureEstimator
