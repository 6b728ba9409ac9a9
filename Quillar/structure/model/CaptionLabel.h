#pragma once
// The kind of a caption in the document model: what a label word such as "Figure", "Tab." or "图" names. Captions
// and the mentions of them in the text meet through caption keys: the kind's raw value, "-", "A" for an appendix
// label (附), then the normalised number, as in figure-3, table-A2, figure-12 (from 图十二) or algorithm-II. Every
// operation here is a pure function of its text arguments.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillar {

enum class CaptionLabel { figure, table, algorithm, scheme };

constexpr bool isTableOrAlgorithm(CaptionLabel label) {
    return label == CaptionLabel::table || label == CaptionLabel::algorithm;
}

std::string_view rawValue(CaptionLabel label);
std::optional<CaptionLabel> enumFromRawValue(std::type_identity<CaptionLabel>, std::string_view raw);

// The kind of a caption block's label word: table for the table words (Table, Tab., 表, 附表…), algorithm for
// Algorithm and Alg., scheme for Scheme, and figure for anything else, the empty word included.
CaptionLabel captionLabel(std::u16string_view labelWord);
// The kind used in caption keys: figure for words starting "fig" and the non-Latin figure words (after an appendix
// or continued mark), algorithm for "alg…", scheme for "scheme…", table for anything else (Video, for one).
CaptionLabel captionKeyKind(std::u16string_view labelWord);
// The caption key of a label word and its number text.
std::string captionKey(std::u16string_view labelWord, std::u16string_view number);
// A CJK numeral in decimal digits; otherwise the text with foreign digits and dashes folded, upper-cased.
std::string normalizedCaptionNumber(std::u16string_view number);
// A number from 1 to 99 written in CJK numerals (一…九 and 十), or none.
std::optional<std::int64_t> parseCJKNumeral(std::u16string_view text);
// A letter followed by a text that holds a number somewhere: A1 and S2, not 12, A or IV.
bool isLetterPrefixedNumber(std::u16string_view number);
// Whether a line's text opens with a caption label (Latin, CJK, Arabic or Hebrew).
bool isCaptionLine(std::u16string_view text);

// A caption label that opens a sentence inside a text, and where its label word starts (UTF-16 offset).
struct CaptionKeyMention {
    std::string key;
    std::size_t offset = 0;
    bool operator==(const CaptionKeyMention&) const = default;
};
// Every such label in text order; a key may come twice.
std::vector<CaptionKeyMention> captionKeys(std::u16string_view text);

// The key of the first level of a dotted number: figure-3.2 gives figure-3; none without a dotted number.
std::optional<std::string> parseKeyNumber(std::string_view key);
// The key with its trailing number raised by one: figure-3 gives figure-4, table-A9 table-A10, figure-3.2
// figure-3.3; none without trailing digits or when the number would not fit.
std::optional<std::string> nextCaptionKey(std::string_view key);

}  // namespace quillar
