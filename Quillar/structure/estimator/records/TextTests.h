#pragma once
// Small tests and normalisations over text that the structure estimator and much of the application share. Each
// walks the Unicode scalars of the text in order, keeps no state, never fails, and decides at the first scalar that
// can. The script ranges are part of the contract: layout and reading direction are decided from them.
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

// The character classes the estimator names, defined once. "Whitespace" and "whitespace and newlines" are
// isWhitespaceScalar and isWhitespaceOrNewlineScalar of TextTrimming.h.
// "The letter set": letters (L*) and marks (M*).
bool isLetterSetScalar(char32_t scalar);
// Whether a character (one grapheme cluster) is a letter / a number: its first scalar is Alphabetic / has a
// numeric type. An empty text is neither.
bool isLetterCharacter(std::u16string_view character);
bool isNumberCharacter(std::u16string_view character);

// Without the scalars of the whitespace-and-newline set: space separators, tab, U+000A–U+000D, U+0085, U+2028, U+2029.
std::u16string removingWhitespaceAndNewlines(std::u16string_view text);
// Every scalar folded by foldNumeralOrDash: foreign digits to ASCII, hyphens, dashes and minus signs to "-".
std::u16string normalizeNumeralsAndDashes(std::u16string_view text);
// Kana, CJK ideographs (unified, extension A, compatibility), CJK symbols and punctuation, half- and full-width forms.
bool containsCJKText(std::u16string_view text);
// Hebrew, Arabic (with supplement and extended-A) and their presentation forms.
bool containsRightToLeftText(std::u16string_view text);
// False when every scalar of the range is an alphabetic scalar of the right-to-left ranges, and for an empty range.
bool containsNonRightToLeftLetter(std::u16string_view text, TextRange range);

// The scalar tests behind containsRightToLeftText and containsCJKText; no letter test.
bool isRightToLeftScalar(char32_t scalar);
bool isCJKScalar(char32_t scalar);

namespace DocumentStructureEstimator {

// A UTF-16 unit the page text carries as white space or a line break.
bool isWhiteSpaceUnit(char16_t unit);

bool containsNonASCII(std::u16string_view text);
// A scalar that is not white space, not U+FFFC or U+FFFD and not private use.
bool containsVisibleText(std::u16string_view text);
// Modifier letters (Lm), modifier symbols (Sk) and nonspacing marks (Mn).
bool isModifierOrMark(char32_t scalar);
bool containsModifierOrMark(std::u16string_view text);
// The count plus the scalars of the text that are not white space.
std::int64_t addingNonWhitespaceCount(std::int64_t count, std::u16string_view text);
// The count plus the UTF-16 length of the scalars of the text that are not white space.
std::int64_t addingNonWhitespaceUTF16Count(std::int64_t count, std::u16string_view text);

// CJK symbols and punctuation after the ideographic space, and the full- and half-width punctuation and symbols up
// to U+FF65 (not the full-width digits and Latin letters). Narrower than CJKText::isCJKPunctuation: never swap them.
bool isCJKPunctuationScalar(char32_t scalar);
// An alphabetic unit that is not a surrogate half, or the increment and nabla signs.
bool isLetterUnit(char16_t unit);

}  // namespace DocumentStructureEstimator

}  // namespace quillar
