#pragma once
// The script check of a stacked row: every character of a head line and of the lines that would join it is laid out
// against the head's baseline, and the displaced script material among them is counted: glyphs with no Unicode
// meaning set off the baseline, and runs of raised or lowered characters that stack (something above and something
// below at the same place, as an index under an exponent or limits around a sum).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct StackedScripts {
    std::int64_t count = 0;           // displaced units
    std::vector<platform::Rect> boxes;  // one per displaced unit, in layout order
    bool operator==(const StackedScripts&) const = default;
};

// Counts the displaced units of `head` and `tails` (in order). In stacked-row mode a raised or lowered run counts
// only when it stacks; otherwise also when what stands before it on the baseline is math-like. A head without a
// baseline, font size or units gives nothing, and so does a tail with visible text more than 1.2 head sizes off the
// head's baseline (a different row).
StackedScripts measureStackedScripts(const Line& head, const std::vector<const Line*>& tails, bool stackedRowMode);
StackedScripts measureStackedScripts(const Line& head, const std::vector<Line>& tails, bool stackedRowMode);

// The unit at `position` is set in a math face, or its character is numeric, a math symbol or closing punctuation.
bool isMathLikeUnit(std::size_t position, const std::vector<Unit>& units);

}  // namespace quillar::DocumentStructureEstimator
