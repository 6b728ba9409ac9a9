#pragma once
// Puts back together a row that the text layer delivered as several lines: a main row, possibly in fragments, with
// word-less rows a little above or below it (exponents, indices, limits, marks on their own baseline). Each word-less
// row finds the nearby worded line it belongs to; that owner's row and its script rows form a group, which is kept
// only when the script check finds displaced material in it. Members of a kept group share one stacked-row number:
// the leftmost line of the main row is the head, every other member an inline tail.
#include <cstdint>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// Marks the stacked rows of one page's lines (only stackedRow and isInlineTail change). `counter` is the document's
// last stacked-row number; each kept group takes the next one. Lines of a code listing take no part. A page with
// more than pageLineLimit lines is left alone and gives false, so that the caller records it; otherwise true.
bool groupStackedRows(std::vector<Line>& lines, std::int64_t& counter);

}  // namespace quillar::DocumentStructureEstimator
