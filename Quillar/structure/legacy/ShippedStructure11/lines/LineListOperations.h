#pragma once
// Small operations the version-11 line passes share: removing lines by position, the line sorts, laying two columns
// one after the other, a line's neighbourhood, and two steps of outline building. Their orders and tolerances
// decide the reading order of the result.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

std::vector<Line> removeLinesAtIndexes(const std::vector<Line>& lines, const std::set<std::size_t>& indexes);
// Page k loses the positions of set k; as many pages come back as the shorter list has.
std::vector<std::vector<Line>> removeLinesPerPage(const std::vector<std::vector<Line>>& pages,
                                                  const std::vector<std::set<std::size_t>>& indexes);
// Some scalar is U+FFFD or private use (U+E000–U+F8FF).
bool containsPrivateUseOrReplacement(std::u16string_view text);

// Stable sorts. Top down by top edge; left to right by left edge; spans by their offset; by column: left edges
// more than 2 points apart order left to right, closer ones top down (not transitive, hence the own sort).
void sortLinesTopDown(std::vector<Line>& lines);
void sortLinesLeftToRight(std::vector<Line>& lines);
void sortSpansByOffset(std::vector<DocumentInlineMathSpan>& spans);
void sortLinesByColumn(std::vector<Line>& lines);

// Moves the pending lines into the output as two columns split at x = splitX by their horizontal centre (a centre
// at splitX is right), each top down, the left first unless rightFirst.
void appendColumns(std::vector<Line>& pending, std::vector<Line>& output, bool rightFirst, double splitX);

// Line i's vertical centre lies in the band just above the top or below the bottom of an anchor (1.3 and 0.8 of
// its font size), or beside a candidate line to its left.
bool isWithinNeighbourBand(std::size_t i, const std::vector<Line>& anchors, const std::vector<std::size_t>& candidates,
                           const std::vector<Line>& lines);
// Line i stands higher than line j: sorting indices by it puts the highest line first.
bool higherLineFirst(std::size_t i, std::size_t j, const std::vector<Line>& lines);
// The column edge of line i: scanning the ascending edges from the last, the first at most its left x + 3; the
// first edge when none is. `edges` must not be empty.
double lineColumnEdge(std::size_t i, const std::vector<Line>& lines, const std::vector<double>& edges);

template <class Key>
std::map<Key, std::int64_t> countsAboveTwo(const std::map<Key, std::int64_t>& counts) {
    std::map<Key, std::int64_t> kept;
    for (const auto& [key, count] : counts)
        if (count > 2) kept.emplace(key, count);
    return kept;
}

// A heading found by block assembly: its size, its numbering depth when it has one, and its outline node.
struct HeadingEntry {
    double fontSize = 0;
    std::optional<std::int64_t> numberingLevel;
    DocumentOutlineNode node;
};
// The numbering level, else the level the map gives the size, else 0; with the node unchanged.
std::pair<std::int64_t, DocumentOutlineNode> headingEntryLevel(const HeadingEntry& entry,
                                                               const std::map<double, std::int64_t>& levelsBySize);
// Pops the stack down to `depth` nodes, each popped node going under the node below it, or into the roots when the
// stack is then empty.
void closeOutlineLevels(std::size_t depth, std::vector<DocumentOutlineNode>& stack,
                        std::vector<DocumentOutlineNode>& roots);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
