#pragma once
// Measures of lines that several estimator passes share: the document's body font size, the box a line's ink
// covers, and the CJK letters of a text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar::DocumentStructureEstimator {

struct Line;

// The font size that carries the most characters (every line counts at least 1); ties go to the larger size; 0
// without lines.
double bodyFontSize(const std::vector<Line>& lines);
// The same over the lines of every page, in page order.
double bodyFontSize(const std::vector<std::vector<Line>>& pages);
// The union of the boxes of the line's sized units when they cover at least half of its visible text, else the box
// of its quad. A unit's box reaches 0.3 of its size below the baseline and 0.9 above.
platform::Rect inkBox(const Line& line);
// The alphabetic scalars of the CJK ranges (kana, ideographs, CJK punctuation, full-width forms), in order.
std::u16string cjkLetters(std::u16string_view text);
// The number of scalars cjkLetters keeps.
std::int64_t cjkLetterCount(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator
