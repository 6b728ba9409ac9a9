#pragma once
// Line tests that tell running prose from lines that only look short or special: whether a line carries on the
// sentence of the row above it, whether a text ends a sentence, whether a line opens a theorem-like statement, and
// whether a line is a list of name=value settings. A line's level is its baseline, or its bottom without one.
#include <cstddef>
#include <set>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The line starts at the column edge and the nearest row above it (0.3 to 2.5 of its size higher; no heading, no
// caption, not oversized) holds more than one word or a prose line, and does not end with a sentence mark.
// `columnLines` are the column's line indices in reading order; `proseLines` the current row hosts.
bool continuesRowAbove(std::size_t index, const std::vector<std::size_t>& columnLines,
                       const std::set<std::size_t>& proseLines, const std::vector<Line>& lines, double columnLeft,
                       double bodySize);

// The last character that is not white space is a sentence or clause end (. : ; ! ? and their CJK forms).
bool endsWithSentenceMark(std::u16string_view text);
bool endsWithSentenceMark(const Line& line);

// The line opens with "Lemma 2.", "Theorem 1 (Name).", "Proof." and the like, and its first glyph is italic. Without
// glyphs the statement must open a sentence: no line before it, or one that ends with a sentence mark.
bool isTheoremStatement(const Line& line, const Line* previous = nullptr);

// The pieces of a text between runs of white space, empty pieces dropped.
std::vector<std::u16string_view> whitespaceSeparatedTokens(std::u16string_view text);

// Three or more white-space separated pieces, each name=value.
bool isKeyValueLine(std::u16string_view text);

}  // namespace quillar::DocumentStructureEstimator
