#pragma once
// The first pass of the version-11 estimator over the lines of all pages: it drops text a PDF carries twice, so that
// it reaches neither the statistics nor the blocks. A later line with the same letters at the same place on a page
// (an invisible text layer over the visible one) always goes; near repeats on one page and lines repeating a line
// of the previous page at the same horizontal place (stamps, banners, carried blocks) go only on pages where they
// are frequent. Lines in the top and bottom 6 % of a page are left to the running-head rules.
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The letters, marks and digits of a text (the callers pass it lower-cased) as scalar values, in order.
std::vector<std::uint32_t> overlaidScalars(std::u16string_view text);
// The scalars with the FNV-1a hashes of every window of 8 of them (none under 8).
OverlaidSignature overlaidSignature(std::vector<std::uint32_t> scalars);
// The length of the longest run of consecutive scalars the two have in common; 0 when either is empty.
std::int64_t longestCommonRunLength(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
// 0 when the two are not alike; else the common run's share of the shorter one. Needs at least 20 scalars each.
double overlaidSimilarity(const OverlaidSignature& a, const OverlaidSignature& b);

// Near repeats among the page's lines, added to `candidates`; gives how many of them repeat a long line.
std::int64_t findRepeatedLinesOnPage(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                                     const std::set<std::size_t>& dropped, std::set<std::size_t>& candidates);
// This page's lines that repeat a line of the previous page, added to `candidates`; gives their count.
std::int64_t findCarriedOverLines(const std::vector<Line>& previousLines,
                                  const std::vector<OverlaidSignature>& previousSignatures,
                                  const std::set<std::size_t>& previousExcluded, const std::vector<Line>& lines,
                                  const std::vector<OverlaidSignature>& signatures,
                                  const std::set<std::size_t>& dropped, std::set<std::size_t>& candidates);

// The pages with the repeats removed; within a page the kept lines keep their order.
std::vector<std::vector<Line>> dropOverlaidText(const std::vector<std::vector<Line>>& pages);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
