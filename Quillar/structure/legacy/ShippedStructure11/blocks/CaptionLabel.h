#pragma once
// The caption label rules of structure version 11: which label words name a figure, a table or an algorithm (Latin,
// Chinese and Japanese, Arabic and Hebrew), how a caption line starts, how a label is mentioned in running text, and
// how a label word and its number become a caption key such as figure-3 or table-A2. Frozen with that version: the
// current caption rules know more label kinds and must not be swapped in. Every pattern is compiled once, on first
// use, and shared read-only by all threads.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Quillar/foundation/text/Regex.h"

namespace quillar::ShippedStructure11 {

enum class CaptionLabel { figure, table, algorithm };
std::string_view rawValue(CaptionLabel label);

namespace CaptionLabels {

// The kind named at the very start of a text (nothing trimmed): table for the table words, algorithm for
// "algorith…" and "alg.", figure for anything else.
CaptionLabel labelNamed(std::u16string_view labelWord);
// The kind used in caption keys: figure for "fig…" and the non-Latin figure words (after an appendix or continued
// mark), algorithm for "alg…", table for every other word.
CaptionLabel keyKind(std::u16string_view labelWord);
// A number from 1 to 99 in CJK numerals (一…九 and 十), or none.
std::optional<std::int64_t> cjkNumeralValue(std::u16string_view number);
// A CJK numeral in decimal digits; otherwise the text with foreign digits and dashes folded, upper-cased.
std::string normalizedNumber(std::u16string_view number);
// keyKind's name, "-", "A" for a label word that starts with 附, then the normalised number.
std::string key(std::u16string_view labelWord, std::u16string_view number);

// Group 1 is the label word and group 2 the number, except in leadingWordsCaptionPattern (group 1 the caption
// start, 2 the label word, 3 the number).
const Regex& latinMentionPattern();
const Regex& latinCaptionPattern();
const Regex& leadingWordsCaptionPattern();
const Regex& arabicHebrewMentionPattern();
const Regex& arabicHebrewCaptionPattern();
const Regex& cjkNumberedCaptionPattern();
const Regex& cjkBareCaptionPattern();  // no number group
const Regex& cjkMentionPattern();
const Regex& cjkCaptionPattern();
// Latin, CJK, CJK numbered, Arabic and Hebrew caption starts, in this order.
const std::array<const Regex*, 4>& captionPatterns();

}  // namespace CaptionLabels

}  // namespace quillar::ShippedStructure11
