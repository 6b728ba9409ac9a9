#pragma once
// The character sets by which the estimator tells mathematics inside a text line, and the small tests on single
// UTF-16 units of a line's text that the inline-math finder applies. Faces are per unit of the text; a test given an
// index outside the text answers false (or none). The sets are built once, on first use, and never change.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/PatternTables.h"

namespace quillar::DocumentStructureEstimator {

// Relations a combining long solidus (U+0338) may negate; units.
const std::set<char16_t>& negatableRelations();
// Operators and relations that mark a unit as mathematics in a line without glyph geometry; units.
const std::set<char16_t>& mathOperatorUnits();
// Characters that may stand inside an inline formula without being mathematical themselves: digits, brackets, the
// plain operators and punctuation, primes, the space and the no-break space.
const GraphemeSet& mathTextCharacters();
// The estimator's mathematical symbols (mathSymbols) without the letters among them.
const GraphemeSet& nonLetterMathSymbols();
// Function names that may stand between parts of a formula ("sin", "log", "softmax"…), lower-case.
const std::set<std::u16string, std::less<>>& mathFunctionNames();
// Every word, lower-cased, is a math function name; true for no words.
bool areMathFunctionNames(const std::vector<std::u16string>& words);

// The one-unit text at the index; none for a surrogate half.
std::optional<std::u16string> unitText(std::u16string_view text, std::int64_t index);
// The same with replacement texts by index taking the place of the unit's own.
std::optional<std::u16string> unitTextWithReplacements(std::u16string_view text, std::int64_t index,
                                                       const std::map<std::int64_t, std::u16string>& replacements);
// Not a surrogate half, and a space or tab (line breaks do not count).
bool isSpaceUnit(std::u16string_view text, std::int64_t index);
// A letter below U+0530: Latin, Greek, Cyrillic.
bool isWesternLetterUnit(std::u16string_view text, std::int64_t index);
// "." or "," with an ASCII digit on both sides.
bool isDecimalSeparator(std::u16string_view text, std::int64_t index);
// Face mathRoman; or face math on a decimal separator that has a mathRoman face beside it.
bool isUprightMathUnit(std::u16string_view text, std::int64_t index, const std::vector<FaceClass>& faces);
// How many units from `start`, stepping by `step` inside [lower, upper), are italic Western letters that are not
// taken; the count stops at the first that is not.
std::int64_t countItalicLetters(std::u16string_view text, std::int64_t start, std::int64_t step, std::int64_t lower,
                                std::int64_t upper, const std::vector<FaceClass>& faces, const std::vector<bool>& taken);

struct BracketBalance {
    std::int64_t open = 0;       // openers still open at the end
    std::int64_t unmatched = 0;  // closers met with nothing open
    bool operator==(const BracketBalance&) const = default;
};
// Over first…last (inclusive): a closer closes any open bracket, whatever its kind.
BracketBalance bracketBalance(std::u16string_view text, std::int64_t first, std::int64_t last);
// "(" and ")", "[" and "]", or "{" and "}" at the two indices.
bool isBracketPair(std::u16string_view text, std::int64_t opener, std::int64_t closer);
// Every unit before `count` is a space or tab; a surrogate half fails; nothing before passes.
bool isBlankBefore(std::u16string_view text, std::int64_t count);
// Every unit strictly between `after` and `end` is a space or tab.
bool isBlankBetween(std::u16string_view text, std::int64_t after, std::int64_t end);

// A replacement of a range of an unedited text (location, length) by a text; lists are in text order.
struct TextReplacement {
    std::int64_t location = 0;
    std::int64_t length = 0;
    std::u16string text;
};
// An offset of the unedited text moved by every replacement that ends at or before it.
std::int64_t offsetAfterReplacements(std::int64_t offset, const std::vector<TextReplacement>& replacements);
// The change in length of a range (location, length) by the replacements that overlap it.
std::int64_t lengthChangeOfReplacements(std::int64_t location, std::int64_t length,
                                        const std::vector<TextReplacement>& replacements);

}  // namespace quillar::DocumentStructureEstimator
