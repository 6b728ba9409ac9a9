#pragma once
// The first role pass calls every short body-size line in the head and foot bands of a page a page header or
// footer. The band rescue hands back the band lines that are neither repeated across pages nor set apart from the
// body (a last body line that runs into the foot band, say), so that they can be classified again without the band
// rule. It also defines the line signature by which running text is recognised from page to page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// Digits removed, upper case, white space runs as one space, trimmed: "Page 12 of 30" and "PAGE 7 OF 30" both give
// "PAGE OF".
std::u16string lineSignature(std::u16string_view text);
// Without the scalars that are decimal digits (of any script).
std::u16string removingDigits(std::u16string_view text);
// Only the scalars that are letters or marks, in order.
std::u16string lettersOnly(std::u16string_view text);
// Ascending indices of the band lines (role headerFooter) that are no page number, do not recur at the same height
// on more than 2 pages, are at most 4 of their font sizes tall, and join the body of their page: same size, an
// overlapping line at a normal line gap, one of the two wide.
std::vector<std::size_t> rescueBandLines(const std::vector<Line>& lines, const std::vector<LineRole>& roles);

}  // namespace quillar::DocumentStructureEstimator
