#pragma once
// Accented letters drawn as a letter and a separate spacing accent (´ ` ^ ¨ ~ ˇ …) put back together: within a line,
// and across lines where the accent sits so high that the page text gave it a line of its own. A line never changes
// its UTF-16 length: a removed character becomes U+034F (or a space) with an empty unit.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// A half-open stretch (from, to) of a line's text covering a rebuilt letter and what was folded into it.
struct MergedRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
    bool operator==(const MergedRange&) const = default;
};

// A line's text and units after a repair, and the stretches it merged.
struct RepairedText {
    std::u16string text;
    std::vector<UnitGeometry> units;
    std::vector<MergedRange> ranges;
};

// Each spacing accent and the combining mark it stands for.
const std::map<char16_t, char16_t>& spacingAccentMarks();

// The line's accents composed with the letter they sit over, and ohm signs as omega.
RepairedText composeLineAccents(std::u16string_view text, const std::vector<UnitGeometry>& units);
// Accents left in lines of their own composed into the letter they sit over, up to 8 lines away on the page.
void composeAccentsAcrossLines(std::vector<Line>& lines);
// The line's math and script runs grown so that none cuts through a merged stretch.
void widenRunsOverMerges(Line& line, const std::vector<MergedRange>& ranges);
// The canonical composition of a base and a combining mark when it is one UTF-16 unit.
std::optional<char16_t> precomposedUnit(char16_t base, char16_t mark);

}  // namespace quillar::DocumentStructureEstimator
