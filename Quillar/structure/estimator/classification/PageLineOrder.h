#pragma once
// After column ordering two kinds of line are still out of place: inline tails, which are read right behind the line
// whose row they continue (their host), and the lines of one equation cluster, which stay together. Both repairs
// return a permutation of a page chunk's lines; no line is added, dropped or changed.
#include <optional>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// Every inline tail (not in an equation cluster) right behind its host, in satellite order. The host is the head of
// its stacked row, else the row it is owned by, else the nearest line of its column that it lies beside, else the
// nearest line of its column whose baseline it sits near without colliding with its glyphs. A tail without a host
// stays where it is.
std::vector<Line> attachInlineTails(std::vector<Line> lines);
// The host of the tail at `tail`, by the searches above; none for a line that is no tail.
std::optional<std::size_t> hostOfInlineTail(std::size_t tail, const std::vector<Line>& lines);
// Every section number set apart from its heading's words (followsSectionNumber) right before those words, so that a
// heading's wrapped lines still follow its words.
std::vector<Line> placeSectionNumbers(std::vector<Line> lines);
// Every equation cluster's lines together, at the place of its first line, after the lines of its stretch that
// stand at its indentation above it.
std::vector<Line> gatherEquationClusters(std::vector<Line> lines);

}  // namespace quillar::DocumentStructureEstimator
