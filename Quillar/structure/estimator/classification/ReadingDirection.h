#pragma once
// Which way a page reads, and the order in which the pieces that belong to a host line (its inline tails, stacked and
// owned rows) are placed behind it.
#include <cstddef>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// Strictly more of the page's letters are Hebrew or Arabic than not.
bool pageReadsRightToLeft(const std::vector<Line>& lines);

// The satellites left to right by ink, in runs of pieces that start within half the host's size of each other;
// inside a run, what stands above the host's baseline first (higher first), then what sits on it, then what hangs
// below (higher first). A host without a baseline or size keeps the left-to-right order.
std::vector<std::size_t> orderSatellites(const std::vector<std::size_t>& indices, const Line& host,
                                         const std::vector<Line>& lines);

}  // namespace quillar::DocumentStructureEstimator
