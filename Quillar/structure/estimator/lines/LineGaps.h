#pragma once
// The white space between two lines of text. A line whose box is much taller than its font (a tall bracket, a
// stray mark) is measured by where its glyphs' ink lies instead of by its box.
#include <optional>
#include <utility>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// (top, bottom) of the ink of the line's sized units: a hanging glyph spans its size below its origin, any other
// 0.3 of its size below and 0.9 above. None without a font size, when the sized units cover less than half of the
// visible text, or when their baselines spread over more than the font size.
std::optional<std::pair<double, double>> inkExtent(const Line& line);

// The upper line's bottom minus the lower line's top (positive when white space lies between), each taken from the
// ink of a line taller than twice its font size.
double verticalGap(const Line& upper, const Line& lower);

}  // namespace quillar::DocumentStructureEstimator
