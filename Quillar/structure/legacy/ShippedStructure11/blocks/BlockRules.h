#pragma once
// The rules the version-11 block builder applies: whether a line continues an open block, how a block's text, line
// map and inline formulas are made from its lines, how each kind of open block becomes a DocumentBlock (the five
// flushes), and how heading entries become the nested outline. Which flush runs when belongs to the assembly loop.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// What the assembly of one document has built so far.
struct BlockBuilder {
    std::int64_t blockCounter = 0;   // the next block is "block-" and this + 1
    std::int64_t readingOrder = 0;   // the next block's reading order
    std::vector<DocumentBlock> blocks;
    std::optional<std::string> currentSection;  // the outline id of the last heading built
    bool bodyStarted = false;                    // a paragraph of 120 characters or more has been built
    std::vector<HeadingEntry> provisionalEntries;
    std::vector<HeadingEntry> outlineEntries;
};

// The line follows `last` in one block: same page, neither a contents line, sizes that agree, and a vertical gap
// of at most 1.8 (same size) or 1.08 (other sizes) of the larger size; 1.8 either way beside an inline tail.
bool lineContinuesBlock(const Line& line, const Line* last);
// Nothing between two lines when either side is CJK punctuation or both are CJK; one space otherwise.
std::u16string_view lineSeparator(std::u16string_view earlier, std::u16string_view later);
std::u16string joinedLineText(const std::vector<Line>& lines);
std::vector<DocumentBlockLine> blockLineMap(const std::vector<Line>& lines);
// A word-less line set in math fonts, holding a formula sign, or holding private-use or replacement characters.
bool lineLooksLikeMath(const Line& line);
// The block's inline formulas (whole math-like inline tails and the lines' math runs), merged; none when empty.
std::optional<std::vector<DocumentInlineMathSpan>> blockInlineMath(const std::vector<Line>& lines);
// The lines of an equation column by column, with the last numbered line's text at the end.
std::u16string equationBlockText(std::vector<Line> lines);

// Each builds the block of its kind from the pending lines and empties them; nothing when they are empty.
void flushParagraph(BlockBuilder& builder, std::vector<Line>& pending,
                    const std::optional<std::string>& paragraphSection);
void flushHeading(BlockBuilder& builder, std::vector<Line>& pending);
void flushCaption(BlockBuilder& builder, std::vector<Line>& pending);
void flushEquation(BlockBuilder& builder, std::vector<Line>& pending);
void flushReference(BlockBuilder& builder, std::vector<Line>& pending);
// A header/footer block of the line alone.
void appendHeaderFooterBlock(BlockBuilder& builder, const Line& line);
// The headings built before the body: kept in the outline when there is at most one, dropped otherwise.
void settleProvisionalEntries(BlockBuilder& builder);

// Distinct sizes, largest first, get levels 0, 1, 2 and 3 for all the rest.
std::map<double, std::int64_t> headingSizeRanks(const std::set<double>& sizes);
// Nodes (with their levels) in document order nested under the last node of a lower level.
std::vector<DocumentOutlineNode> nestOutline(const std::vector<std::pair<std::int64_t, DocumentOutlineNode>>& entries);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
