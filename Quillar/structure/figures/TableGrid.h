#pragma once
// A table region read as a grid of text cells: the rows (one string per column), how many leading rows are header
// rows, how far the reading can be trusted, and short notes on what that grade rests on.
#include <cstdint>
#include <string>
#include <vector>

namespace quillar {

struct TableGrid {
    // Ordered: high < medium < low. The raw values are stored by callers.
    enum class Confidence : std::int64_t { high = 0, medium = 1, low = 2 };

    std::vector<std::vector<std::string>> rows;
    std::int64_t headerRows = 0;
    Confidence confidence = Confidence::high;
    std::vector<std::string> notes;  // no repeats, in the order they arose

    // No rows, no header rows, low, and the single note "no text layer": what a region without text gives.
    static const TableGrid& empty();

    bool operator==(const TableGrid&) const = default;
};

constexpr TableGrid::Confidence atLeast(TableGrid::Confidence grade, TableGrid::Confidence floor) {
    return grade < floor ? floor : grade;
}

}  // namespace quillar
