#pragma once
// Signs of a display equation that its page text leaves out: a relation drawn as a glyph of its own, a slash drawn
// over a sign to negate it, a bar drawn in front of an arrow. The glyph scan keeps them as a line's dropped glyphs;
// here those that carry a symbol go back into the line's text at their x position, and the marks compose onto the
// sign they overlay (= with a slash becomes ≠, → with a bar becomes ↦). Everything indexed by text position
// follows the new positions.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The line with its dropped signs inserted and its marks composed. Inserted positions get empty unit geometry and
// join insertedSpaces; math and script runs move with the text. A line whose units do not line up with its text
// comes back unchanged.
Line insertDroppedSigns(const Line& line);

// Composes the line's negation slashes and maps-to bars onto the nearest sign they overlay, a unit of the text or
// one of the signs about to be inserted (whose text may change here). Gives the replaced texts by text position.
std::map<std::int64_t, std::u16string> composeDroppedMarks(const Line& line, std::vector<DroppedSign>& signs);

}  // namespace quillar::DocumentStructureEstimator
