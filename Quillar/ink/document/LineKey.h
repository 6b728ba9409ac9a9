#pragma once
// A line text on a page: the key under which repeated line texts of an older structure table are counted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quillar {

struct LineKey {
    std::int64_t page = 0;
    std::string text;

    bool operator==(const LineKey&) const = default;
    auto operator<=>(const LineKey&) const = default;
};

std::size_t hashValue(const LineKey& key);

}  // namespace quillar

template <>
struct std::hash<quillar::LineKey> {
    std::size_t operator()(const quillar::LineKey& value) const { return quillar::hashValue(value); }
};
