#pragma once
// Pseudocode figures (numbered steps, Require:, while … do, end for, return) are kept verbatim like code listings.
// These three tests find them on a page: the vertical spans that hold algorithm-like lines, whether the lines of a
// span really read as pseudocode, and which lines of a group belong to the block.
#include <cstddef>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// A vertical stretch of a page, y upwards.
struct VerticalSpan {
    double bottom = 0;
    double top = 0;
    bool contains(double y) const { return y >= bottom && y <= top; }
    bool operator==(const VerticalSpan&) const = default;
};

// Spans of the algorithm-like lines among `indices`: candidates closer than 9.6 body sizes form a group, and a group with more than one
// non-return line gives its span when one of its lines is a structure keyword or its step numbers run 1, 2, 3 …
// (restarting at 1 is allowed).
std::vector<VerticalSpan> algorithmSpans(const std::vector<std::size_t>& indices, const std::vector<Line>& lines,
                                         double bodySize);

// Some line holds an assignment arrow or ":=", or more than two lines are algorithm lines and one is a short block
// statement (while … do, end for).
bool looksLikeAlgorithm(const std::vector<std::size_t>& indices, const std::vector<Line>& lines);

// The lines of `indices` from the first to the last algorithm or return line, top to bottom, followed by the
// indented continuation lines right under the last one.
std::vector<std::size_t> algorithmMembers(const std::vector<std::size_t>& indices, const std::vector<Line>& lines);

}  // namespace quillar::DocumentStructureEstimator
