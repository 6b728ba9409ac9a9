#pragma once
// Counts of font names in the order they were first met, so that the most frequent name is chosen the same way on
// every run: the first met among equally frequent names.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

using FontNameCounts = std::vector<std::pair<std::string, std::int64_t>>;

// Adds `count` occurrences of the name.
void countFontName(FontNameCounts& counts, const std::string& name, std::int64_t count = 1);
// The name with the highest count; a later name replaces the best only with a strictly higher count; none for none.
std::optional<std::string> mostFrequentFontName(const FontNameCounts& counts);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
