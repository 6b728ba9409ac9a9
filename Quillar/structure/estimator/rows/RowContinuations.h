#pragma once
// A visual line sometimes arrives as several lines on one row: a formula whose right-hand side or number was set
// apart, a label with a far-off value, a line broken at a wide gap. These find the pieces to the right of a line and
// mark them as inline tails of their host, which the late line order then puts behind it.
#include <cstddef>
#include <map>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The candidates whose middle lies in the row band of line k and whose ink starts right of its left edge, chained
// left to right while each starts within 1.2 of its own font size of what the chain reaches. A tall word-less line
// without a baseline has none.
std::vector<std::size_t> rowContinuations(std::size_t k, const std::vector<std::size_t>& candidates,
                                          const std::vector<Line>& lines);

// Marks the continuations of host h that are in no stacked row and whose ink starts at least 1.5 body sizes into
// their column as inline tails. `tailMap` (tail → host) keeps the first host of every tail; with `writeOwner` a
// tail whose recorded host is h, and h itself, get ownerRow = h.
void attachRowContinuations(std::size_t h, std::vector<Line>& lines, const std::vector<std::size_t>& candidates,
                            bool writeOwner, std::map<std::size_t, std::size_t>& tailMap, double bodySize);

}  // namespace quillar::DocumentStructureEstimator
