#pragma once
// Bounds that every stage of the structure estimator keeps, whatever a page holds.
#include <cstddef>
#include <cstdint>

namespace quillar::DocumentStructureEstimator {

// A page with more text lines than this is left alone by the passes that compare lines pairwise, and recorded: a
// crafted text layer would otherwise keep a build busy for minutes.
inline constexpr std::size_t pageLineLimit = 5'000;
// Passes record such a page in PipelineDiagnostics::pagesOverLineLimit.
constexpr bool exceedsPageLineLimit(std::size_t lineCount) { return lineCount > pageLineLimit; }

// The integer nearest to a page measure, halves away from zero. NaN gives 0, and the value is clamped to ±10^12
// first, so a crafted coordinate can never make the conversion undefined. Every conversion of a page measure to an
// integer goes through here.
std::int64_t nearestInteger(double value);

}  // namespace quillar::DocumentStructureEstimator
