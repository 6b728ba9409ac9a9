#pragma once
// What column detection finds on a page: whether and where its text splits into two columns, and the evidence
// behind that. Positions are page points, x to the right.
#include <cstdint>
#include <optional>
#include <vector>

namespace quillar::DocumentStructureEstimator {

// The column boundary x and the width of the page's text area.
struct ColumnSplit {
    double x = 0;
    double contentWidth = 0;
    bool operator==(const ColumnSplit&) const = default;
};

// The reading of one page: its split (none when none was found), whether the evidence shows two columns, and whether
// full-width lines dominate the page.
struct ColumnReading {
    std::optional<ColumnSplit> split;
    bool showsTwoColumns = false;
    bool readsAsOneColumn = false;
    bool operator==(const ColumnReading&) const = default;
};

// A column line's horizontal extent in reading direction: (left, right), or (−right, −left) on right-to-left pages,
// so that a smaller start is always earlier in reading.
struct ColumnSpan {
    double start = 0;
    double end = 0;
    bool operator==(const ColumnSpan&) const = default;
};

// The common start of the largest group of aligned column lines, how far they typically reach (80th percentile),
// and how many they are.
struct ColumnEdge {
    double start = 0;
    double reach = 0;
    std::int64_t lineCount = 0;
    bool operator==(const ColumnEdge&) const = default;
};

// The page's spanning lines (at least 62% of the content width) and the spans of the first and second column's
// lines, each sorted by start, with the aligned edge of each column.
struct ColumnEvidence {
    std::int64_t spanning = 0;
    std::vector<ColumnSpan> first;
    std::vector<ColumnSpan> second;
    std::optional<ColumnEdge> firstColumn;
    std::optional<ColumnEdge> secondColumn;
    bool operator==(const ColumnEvidence&) const = default;
};

}  // namespace quillar::DocumentStructureEstimator
