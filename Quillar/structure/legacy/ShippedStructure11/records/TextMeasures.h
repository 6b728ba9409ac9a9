#pragma once
// Three measures the version-11 estimator uses throughout: how many real words a text holds, and the body font size
// and name of a document, each weighted by the characters of the lines set in it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// Tokens of four or more ASCII letters, tokens of three or more Hebrew or Arabic letters, and half the CJK letters
// of the text (rounded down). Short words, digits, symbols and mixed tokens count nothing.
std::int64_t wordCount(std::u16string_view text);
// The size with the most characters (a line weighs at least 1); the smaller size on a tie; 0 without lines.
double bodyFontSize(const std::vector<Line>& lines);
// The name with the most characters over lines that have one; the name met first on a tie; none without any.
std::optional<std::string> bodyFontName(const std::vector<Line>& lines);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
