#pragma once
// Underscores some producers draw as short filled rules instead of glyphs (a_b, a blank to fill in): each rule with
// glyphs on both sides of it on a line's baseline is put back, as a "_" where a single space stands in its place,
// else as a dropped glyph of the line.
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

struct RuledUnderscore {
    std::int64_t line = 0;             // index in the page's lines
    std::optional<std::int64_t> unit;  // the space that becomes "_", when one stands between the neighbours
    Rect rule;
    bool operator==(const RuledUnderscore&) const = default;
};

// In rule order: each rule taken by the first line, in page order, on whose baseline it sits between two letters
// or digits, narrower than they are, with no glyph over its middle.
std::vector<RuledUnderscore> findRuledUnderscores(const std::vector<Line>& lines, const std::vector<Rect>& rules);
void applyRuledUnderscores(std::vector<Line>& lines, const std::vector<Rect>& rules);

}  // namespace quillar::DocumentStructureEstimator
