#pragma once
// The first per-page pass of the version-11 estimator after the overlaid text is gone: it finds the left edges of
// the page's text columns, writes every line's indent within its column, marks indented pieces of a text row as
// inline tails, and walks each column from the top collecting runs of short indented lines without words, which
// the display-equation rules may tie into one cluster.
#include <cstdint>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The left edges of the page's columns, ascending: positions (in steps of 3 points) where more than two lines of
// at least 0.3 of the page's text span start, each at least 0.3 of the span beyond the one before. Empty for a
// page of fewer than 3 lines or a text span of 100 points or less.
std::vector<double> columnStarts(const std::vector<Line>& lines);

// Rewrites the page's lines in place; `counter` is the document's cluster counter and `bodySize` its body font
// size. A page of fewer than 3 lines, a text span of 100 points or less, or no column start changes nothing; a
// column of 60 points or less is left alone.
void markIndentsAndEquations(std::vector<Line>& lines, std::int64_t& counter, double bodySize);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
