#pragma once
// The reading-order passes of the version-11 estimator over one page. A page whose narrow lines fall into two
// columns is read band by band: narrow lines column by column (the right column first on a right-to-left page),
// wide lines (titles, full-width figures, spanning equations) where they stand. Then every inline tail follows the
// line whose row it continues, and the lines of each equation cluster come together at the cluster's first line.
// Only the order changes; no line's fields do.
#include <optional>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The page in reading order; unchanged unless more than 5 lines, at least 6 of them narrow (below 0.62 of the text
// span), show a gutter.
std::vector<Line> orderTwoColumnPage(std::vector<Line> lines);
// The x between two columns of the lines: the middle of the widest gap between neighbouring line centres that lies
// in the inner 60 % of the span (from `left`), at least 0.06 of the span wide, with 3 or more lines on each side.
std::optional<double> columnGutter(const std::vector<Line>& lines, double left, double span);
// Hebrew and Arabic letters outnumber the other letters of the lines' texts.
bool isRightToLeftMajority(const std::vector<Line>& lines);

// Each inline tail without a cluster moves just after its host: the line on its row and column edge, starting left
// of it, whose top rises least above the tail's (down to half a tail font size below); a host's tails left to right.
std::vector<Line> attachInlineTails(std::vector<Line> lines);
// The lines of each equation cluster, in their order, at the place of the cluster's first line.
std::vector<Line> gatherEquationClusters(std::vector<Line> lines);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
