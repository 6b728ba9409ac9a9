#pragma once
// Small orders, predicates, memoised tests and constant patterns shared by the passes that order a page's lines and
// give every line its role. Coordinates are page space with y upwards: a line's top is quad.topLeft.y, its bottom
// quad.bottomRight.y, its left edge quad.topLeft.x, its vertical middle (top + bottom) / 2. Orders over line
// indices take the lines and two indices and are true when the first comes before the second.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/PatternTables.h"

namespace quillar::DocumentStructureEstimator {

// The whole text is one token, "=", one token, with no white space and no further "=".
const Regex& nameValuePattern();
// Four or more leader dots, optional white space and a page number (ASCII or full-width digits) at the end.
const Regex& tocLeaderPattern();
// Marks that stand raised beside a word: primes, asterisks, degree, daggers, section and paragraph signs, bullet.
const GraphemeSet& scriptMarkSymbols();
const GraphemeSet& trailingPunctuation();

// Emits the equation cluster `clusterId` that starts at line `startIndex`: first the lines inside the cluster's
// stretch of the list that stand at its indentation (within 1 point) and at or above its top, each with the inline
// tails that follow it, and, before them, every nested cluster that reaches at least as high (emitted the same way);
// then the cluster's members. An id without an entry emits nothing. Nesting comes from the page, so it runs on an
// explicit stack, in the order a recursive walk would take, however deep the clusters nest.
void emitEquationCluster(std::int64_t clusterId, std::size_t startIndex, const std::map<std::int64_t, Cluster>& clusters,
                         std::set<std::int64_t>& visited, const std::vector<Line>& lines, std::set<std::size_t>& emitted,
                         std::vector<Line>& output);

// The half-open range of positions in `byBaseline` (line indices, baselines from high to low) whose baseline lies
// within b of a; an empty range at the insertion point when none does. A line without a baseline counts as lowest.
std::pair<std::size_t, std::size_t> rowsNearBaseline(const std::vector<std::size_t>& byBaseline,
                                                     const std::vector<Line>& lines, double a, double b);

// Higher baseline first, then the smaller left edge, then the smaller index. Both lines need a baseline (a line
// without one counts as lowest).
bool baselineReadingOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b);

// The line has a baseline within 0.1 × s of c, and its font size is between 0.8 and 1.25 times s.
bool sharesBaselineBand(const Line& line, double s, double c);

// Smaller left edge first, then the smaller index.
bool leftEdgeOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b);

// The x0 of the line's first unit with a glyph, else its left edge, on a grid of 0.05 points (halves away from 0).
double firstInkLeftEdge(const Line& line);

// Top to bottom, then the smaller left edge, then the smaller index.
bool readingOrderOfLines(const std::vector<Line>& lines, std::size_t a, std::size_t b);

// By firstInkLeftEdge in whole twentieths of a point, then the smaller index.
bool inkLeftOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b);

// Lines around the band a ± 0.1 × s: lines above it (baseline higher), then inside it (a line without a baseline
// counts as inside), then below; above or below, the higher baseline first; otherwise by firstInkLeftEdge, then
// by index.
bool bandReadingOrder(const std::vector<Line>& lines, double a, double s, std::size_t i, std::size_t j);

// Whether the lines of `rows[row]` stand clear of the body: on each of their pages, compared with the page's lines
// (lineIndicesByPage) more than 3 points away from the row line's top, the row line sits at least half its size
// above or below all of them. Clear when at least 3 pages could be compared and two thirds of them are clear. The
// answer is kept in `memo` (one entry per row) and reused.
bool isRowClearOfBody(std::size_t row, std::vector<std::optional<bool>>& memo, const std::vector<Row>& rows,
                      const std::vector<Line>& lines,
                      const std::map<std::int64_t, std::vector<std::size_t>>& lineIndicesByPage);

// A (page index, y) place where a signature occurs.
using SignatureOccurrence = std::pair<std::int64_t, double>;

// Whether the line's signature occurs within 3 points of its top on more than 2 distinct pages. A line without a
// signature, or a signature without occurrences, does not recur.
bool recursAtSameHeight(std::size_t line, const std::map<std::size_t, std::u16string>& signatureOf,
                        const std::map<std::u16string, std::vector<SignatureOccurrence>>& occurrences,
                        const std::vector<Line>& lines);

}  // namespace quillar::DocumentStructureEstimator
