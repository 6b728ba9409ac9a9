#pragma once
// Script runs: stretches of a line's text set smaller than the line and raised (superscript), lowered (subscript),
// or a short small label at the very start of a text line (fragment). One builder finds them from each unit's size
// and its offset from the baseline, whichever source measured them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/PatternTables.h"

namespace quillar::DocumentStructureEstimator {

// Marks a footnote or affiliation may carry: "*∗†‡§¶‖".
const GraphemeSet& footnoteMarks();
// The characters of a run of footnote marks or numbers: the digits, the comma and the footnote marks.
const GraphemeSet& footnoteMarkCharacters();

// The script runs of a line in text order. sizes and offsets hold one value per UTF-16 unit of the text (the
// unit's size, 0 without one; its offset above the baseline); fontSize is the line's size. None when the lengths
// differ, the text is empty or the size is not positive.
std::vector<ScriptRun> buildScriptRuns(std::u16string_view text, const std::vector<double>& sizes,
                                       const std::vector<double>& offsets, double fontSize);

// [start, end) holds at most 6 units, some letter or number, and never three letters in a row.
bool isShortLabel(std::u16string_view text, std::int64_t start, std::int64_t end);
// The unit at j is body text and starts a word: a letter, a number, opening punctuation or a straight quote.
bool startsBodyWord(std::int64_t j, const std::vector<Level>& levels, std::u16string_view text);
// Neighbouring units of [start, end) agree in size and offset within 0.05 × fontSize.
bool isSteadyRun(std::int64_t start, std::int64_t end, const std::vector<double>& sizes,
                 const std::vector<double>& offsets, double fontSize);
// [start, end) holds only footnote-run characters, and each digit or comma agrees in size and offset (within 0.05 ×
// fontSize) with the digit or comma before it.
bool isFootnoteMarkRun(std::u16string_view text, std::int64_t start, std::int64_t end, const std::vector<double>& sizes,
                       const std::vector<double>& offsets, double fontSize);

// One page's lines with the fragment runs removed from every line that does not continue the line before it on the
// same row (same page, beginning no more than a font size left of where it ends, the middles of both inside the other).
std::vector<Line> pruneDetachedFragments(std::vector<Line> lines);

}  // namespace quillar::DocumentStructureEstimator
