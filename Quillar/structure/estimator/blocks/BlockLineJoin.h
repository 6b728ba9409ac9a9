#pragma once
// Joins the lines of one block into its text: at every break it decides what goes between the lines, removes a
// line-end hyphen where that decision says so, and reports where each line starts in the joined text. Where the
// decision differs from the plain join of the lines' first-assembled texts, it reports the plain separator too, so
// that the old text of the block can be described.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/structure/estimator/text/HyphenVocabulary.h"

namespace quillar::DocumentStructureEstimator {

struct Line;

struct JoinedLines {
    std::u16string text;
    // Each line's text, without a hyphen that was removed at its end.
    std::vector<std::u16string> lineTexts;
    // The UTF-16 offset of each line text in `text`.
    std::vector<std::int64_t> lineOffsets;
    // One per line: for the break after it, the plain separator (after a removed hyphen) when it differs from the
    // one used; none for the last line and when the decisions are off.
    std::vector<std::optional<std::u16string>> legacySeparators;
};

// The lines in reading order. `decide` turns the hyphen and link decisions on; without it every break takes the
// default separator.
JoinedLines joinBlockLines(const std::vector<Line>& lines, const HyphenVocabulary& vocabulary, bool decide);

// The line starts a new row below the previous one (or is on another page, or either has no baseline), rather than
// being a fragment of the same row.
bool startsNewRow(const Line& line, const Line& previous);
// The last sized unit of the previous line and the first sized unit of the line are both monospaced.
bool monoAtJoin(const Line& previous, const Line& line);
// The break falls inside a word whose accent was composed across it: the line's first letter sits right behind the
// previous line's last letter, on its baseline.
bool continuesAccentedWord(const Line& previous, const Line& line);

}  // namespace quillar::DocumentStructureEstimator
