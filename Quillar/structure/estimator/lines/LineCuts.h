#pragma once
// Corrections to a line's character range before and after the line is built: hidden text leaves the range, a
// running title glued to a caption starting below it is split off, and stray words before a caption label go, so
// that the caption's label starts its line where later passes look for it.
#include <cstdint>
#include <optional>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The parts of (location, length) outside the hidden ranges (sorted, not overlapping, half-open); the whole range
// when none reaches into it, nothing when it is hidden entirely.
std::vector<TextRange> visibleRanges(std::int64_t location, std::int64_t length, const std::vector<TextRange>& hidden);

// Where a caption label starts a new line inside a line that glued it to a running title: the label's glyph sits
// lower and further left than the text before it, which lies in the top 6% of the page. None when the units do not
// line up with the text.
std::optional<std::int64_t> captionSplitIndex(const Line& line);
// Where a section number and its heading's words meet when the page text glued them ("3RESULTS") though their
// glyphs stand apart: the line is read as the two pieces it shows.
std::optional<std::int64_t> sectionNumberSplitIndex(const Line& line);

// The line without the one to three stray words before a caption label (and its number, a colon or em dash
// following). A line that starts with a label, or whose number is letter-prefixed (A1, S2), stays whole.
Line cutBeforeCaption(const Line& line);

}  // namespace quillar::DocumentStructureEstimator
