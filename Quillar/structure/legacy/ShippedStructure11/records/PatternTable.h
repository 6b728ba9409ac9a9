#pragma once
// The regular expressions and character sets the version-11 estimator recognises numbered headings, chapter marks,
// reference headings, algorithm lines, equation numbers, assignments and contents leaders by. They are frozen with
// that version and never shared with the current estimator's, even where the two look alike. Each is built once, on
// first use, and only read afterwards, so any thread may use them.
#include <string_view>

#include "Quillar/foundation/text/Regex.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

const Regex& numberedHeadingPattern();
const Regex& cjkChapterPattern();
const Regex& fullWidthNumberingPattern();
const Regex& arabicNumberingPattern();
const Regex& algorithmLinePattern();      // case-insensitive
const Regex& referencesHeadingPattern();  // case-insensitive
const Regex& equationNumberPattern();
const Regex& assignmentTokenPattern();
const Regex& tocLeaderPattern();

// Membership of one whole character (a grapheme cluster given as its UTF-16 text): a character with a combining
// mark is not the bare character.
// A counter after a number makes it a quantity or a date (年, 月, 件, %…).
bool isCJKCounterCharacter(std::u16string_view character);
// Operators, arrows, brackets, primes and most Greek letters.
bool isMathSymbolCharacter(std::u16string_view character);
// Digits, brackets, operators and punctuation, the space and the no-break space: what may stand between two parts
// of a formula.
bool isMathGapCharacter(std::u16string_view character);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
