#pragma once
// Running heads and feet repeat on many pages; the band rule only catches those in the outer 6% of a page that are
// not larger than body text. These two document-wide passes catch the rest, comparing lines by their signature.
// Both leave documents of fewer than 3 pages alone; `pageCount` is the number of pages the estimator read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// Headings whose signature is a heading on at least half the pages (at least 3) become page headers or footers.
void demoteRecurringHeadings(std::vector<LineRole>& roles, const std::vector<Line>& lines, std::int64_t pageCount);
// Ascending indices of lines, not yet page headers or footers, that repeat with one signature at one height on at
// least half the pages (at least 3), or on alternate pages together with a partner at the same height, and stand
// clear of the body; with the heading and paragraph lines at such a height whose words all belong to such a line.
std::vector<std::size_t> findRunningLines(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                          std::int64_t pageCount);

}  // namespace quillar::DocumentStructureEstimator
