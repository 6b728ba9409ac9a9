#include "Quillar/structure/estimator/records/CountModes.h"

#include <cmath>

namespace quillar::DocumentStructureEstimator {

namespace {

// Keys ascend, so taking a later key at an equal count gives the tie to the larger one.
template <class Key, class Skip>
std::optional<Key> largestOnTies(const std::map<Key, std::int64_t>& counts, Skip skip) {
    std::optional<Key> best;
    std::int64_t bestCount = 0;
    for (const auto& [key, count] : counts) {
        if (skip(key)) continue;
        if (!best || count >= bestCount) {
            best = key;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace

std::optional<double> modeSize(const std::map<double, std::int64_t>& counts) {
    return largestOnTies(counts, [](double size) { return std::isnan(size); });
}

std::optional<std::string> modeName(const std::map<std::string, std::int64_t>& counts) {
    return largestOnTies(counts, [](const std::string&) { return false; });
}

std::optional<std::int64_t> modeInt(const std::map<std::int64_t, std::int64_t>& counts) {
    return largestOnTies(counts, [](std::int64_t) { return false; });
}

std::vector<double> tripledSizes(const std::set<std::int64_t>& sizes) {
    std::vector<double> tripled;
    tripled.reserve(sizes.size());
    for (auto size : sizes) tripled.push_back(double(size) * 3);
    return tripled;
}

}  // namespace quillar::DocumentStructureEstimator
