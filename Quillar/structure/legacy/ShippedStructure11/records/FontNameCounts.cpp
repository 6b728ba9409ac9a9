#include "Quillar/structure/legacy/ShippedStructure11/records/FontNameCounts.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

void countFontName(FontNameCounts& counts, const std::string& name, std::int64_t count) {
    for (auto& [known, n] : counts)
        if (known == name) {
            n += count;
            return;
        }
    counts.emplace_back(name, count);
}

std::optional<std::string> mostFrequentFontName(const FontNameCounts& counts) {
    std::optional<std::string> best;
    std::int64_t bestCount = 0;
    for (const auto& [name, count] : counts)
        if (!best || count > bestCount) best = name, bestCount = count;
    return best;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
