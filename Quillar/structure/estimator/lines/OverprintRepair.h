#pragma once
// Glyphs drawn two or more times with a tiny offset to imitate bold type, reduced to one: the first drawing stays
// (widened over the others), the repeats become U+034F, and an overprinted letter in an italic or math face becomes
// its mathematical bold form.
#include <optional>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/lines/AccentRepairs.h"

namespace quillar::DocumentStructureEstimator {

// The line's text and units with repeats blanked, and one merged stretch per kept glyph and its repeats. The text
// and units come back unchanged, with no stretches, when nothing repeats.
RepairedText collapseOverprintedGlyphs(std::u16string_view text, const std::vector<UnitGeometry>& units);
// The mathematical bold (italic) form of a digit, Latin or Greek letter or one of a few symbols.
std::optional<char32_t> mathBoldScalar(char16_t unit, bool italic);

}  // namespace quillar::DocumentStructureEstimator
