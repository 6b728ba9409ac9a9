#pragma once
// The most frequent value of a count table and the small maps of the estimator. Ties decide results on documents
// with two equally common sizes or fonts, so they are fixed: a tie goes to the larger size, the name that sorts
// last, the larger integer. Tables are ordered maps, so every pass lists them in key order and two runs over the
// same document agree.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quillar::DocumentStructureEstimator {

// The key with the largest count; none for an empty table. A NaN key is passed over.
std::optional<double> modeSize(const std::map<double, std::int64_t>& counts);
// Names compare by their bytes.
std::optional<std::string> modeName(const std::map<std::string, std::int64_t>& counts);
std::optional<std::int64_t> modeInt(const std::map<std::int64_t, std::int64_t>& counts);

// The first element of every value, in key order.
template <class Key, class First, class Second>
std::vector<First> firstOfValues(const std::map<Key, std::pair<First, Second>>& values) {
    std::vector<First> firsts;
    firsts.reserve(values.size());
    for (const auto& [key, value] : values) firsts.push_back(value.first);
    return firsts;
}

// Every page index modulo 2 (0 even, 1 odd), in key order.
template <class Key>
std::vector<std::int64_t> pageParities(const std::map<Key, std::int64_t>& pages) {
    std::vector<std::int64_t> parities;
    parities.reserve(pages.size());
    for (const auto& [key, page] : pages) parities.push_back(page % 2 == 0 ? 0 : 1);
    return parities;
}

// Every element × 3, ascending.
std::vector<double> tripledSizes(const std::set<std::int64_t>& sizes);

// The first field of every record, in order.
template <class Record>
std::vector<std::int64_t> firstFields(const std::vector<Record>& records) {
    std::vector<std::int64_t> firsts;
    firsts.reserve(records.size());
    for (const auto& record : records) {
        using std::get;
        firsts.push_back(get<0>(record));
    }
    return firsts;
}

// An outline entry: its size, its own level when it has one, and its node.
template <class Node>
using SizedOutlineEntry = std::tuple<double, std::optional<std::int64_t>, Node>;

// (level, node) per entry: the entry's own level, else the level of its size, else 0.
template <class Node>
std::vector<std::pair<std::int64_t, Node>> levelsBySize(const std::vector<SizedOutlineEntry<Node>>& entries,
                                                        const std::map<double, std::int64_t>& levelOfSize) {
    std::vector<std::pair<std::int64_t, Node>> levels;
    levels.reserve(entries.size());
    for (const auto& [size, level, node] : entries) {
        std::int64_t chosen = 0;
        if (level) {
            chosen = *level;
        } else if (auto found = levelOfSize.find(size); found != levelOfSize.end()) {
            chosen = found->second;
        }
        levels.emplace_back(chosen, node);
    }
    return levels;
}

}  // namespace quillar::DocumentStructureEstimator
