#pragma once
// Pages whose text layer leaves out the spaces between words ("Thisisasentence"): such a page is read by text
// recognition, and each glued line whose letters match a recognised line gets the spaces that line shows. Only
// spaces are inserted, and their offsets recorded in the line's insertedSpaces.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// 20 or more scalars in a row that are neither white space nor CJK, at least 2 of them letters.
bool hasLongUnbrokenRun(std::u16string_view text);
// A long unbroken run that reads as prose: not a link, an address, a DOI, a file name or code.
bool hasLongProseRun(std::u16string_view text);
// More than 2 of the page's long lines (over 19 characters), and at least a fifth of them, are glued: their long
// runs are prose, and the line as a whole does not read as code.
bool pageHasGluedText(const std::vector<Line>& lines);
// Where the reference's word breaks fall between touching characters of the text, when both hold the same letters.
std::vector<std::int64_t> spaceInsertionOffsets(std::u16string_view text, std::u16string_view reference);
// The word around the offset looks like a link, an address, a DOI, a file name or code.
bool isLinkLikeWord(std::int64_t offset, std::u16string_view text);
// The line with a space inserted at each insertion offset outside link-like words.
Line respacedLine(const Line& line, std::u16string_view reference);
// The page's lines, each glued line respaced from the first unused recognised line with the same letters.
std::vector<Line> respaceGluedLines(std::vector<Line> lines, const std::vector<std::u16string>& recognised);

}  // namespace quillar::DocumentStructureEstimator
