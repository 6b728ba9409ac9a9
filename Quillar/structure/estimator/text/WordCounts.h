#pragma once
// How many real words a line holds, the estimator's only notion of "words": a plain-case run of at least four ASCII
// letters, a Hebrew or Arabic token of three or more letters, or half a CJK letter. Numbers, symbols, single letters,
// mixed-case fragments and short words count nothing, so a row of subscripts or an equation scores 0 or 1 while a
// sentence scores close to its length.
//
// The character classes here judge a user-perceived character (an extended grapheme cluster, given as its UTF-16
// text), as the word and line-join rules read them; letters and numbers are those of the text tests.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

struct Line;

// The characters (grapheme clusters) of a text as UTF-16 ranges, in order.
std::vector<TextRange> characterRanges(std::u16string_view text);

// First scalar has the White_Space property.
bool isWhitespaceCharacter(std::u16string_view character);
// One scalar with the Uppercase property, or a cased character equal to its own upper-case mapping.
bool isUppercaseCharacter(std::u16string_view character);
// One scalar with the Lowercase property, or a cased character equal to its own lower-case mapping.
bool isLowercaseCharacter(std::u16string_view character);
// Every scalar below U+0080.
bool isASCIICharacter(std::u16string_view character);

// The count of real words of a text.
std::int64_t proseWordCount(std::u16string_view text);
// The count of a text's white-space separated words that carry something: a word proseWordCount counts, a word of
// three or more characters without an alphabetic scalar (a number, a formula), or a mixed-case word (a symbol name).
std::int64_t wordTokenCount(std::u16string_view text);
// The count of a line's text with the units set in a math face, and every surrogate half, blanked first (only when
// the units line up with the text).
std::int64_t lineWordCount(const Line& line);
// The count of the text before its first math symbol.
std::int64_t wordsBeforeMath(std::u16string_view text);
// proseWordCount of lines[index].text, kept in the cache under the index for the rest of the pass.
std::int64_t cachedProseWordCount(std::size_t index, std::map<std::size_t, std::int64_t>& cache,
                                  const std::vector<Line>& lines);

}  // namespace quillar::DocumentStructureEstimator
