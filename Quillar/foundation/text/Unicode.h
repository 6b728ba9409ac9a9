#pragma once
// Text helpers on ICU. Records and APIs carry UTF-8; positions stored or counted in text are UTF-16 units.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

// Conversions; ill-formed input becomes U+FFFD per bad sequence.
std::u16string utf16(std::string_view utf8);
std::string utf8(std::u16string_view utf16);

// A half-open range of UTF-16 units.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// The user-perceived characters (extended grapheme clusters) of a text, as UTF-16 ranges in order.
std::vector<TextRange> graphemeRanges(std::u16string_view text);
std::size_t graphemeCount(std::u16string_view text);
// Each grapheme cluster of a UTF-8 text as its own UTF-8 string.
std::vector<std::string> graphemes(std::string_view utf8);

// Unicode scalars of a UTF-16 text (unpaired surrogates come through as themselves).
std::vector<char32_t> scalars(std::u16string_view text);

std::u16string nfc(std::u16string_view text);
std::u16string nfd(std::u16string_view text);
std::string nfc(std::string_view utf8);
std::string nfd(std::string_view utf8);
// Compatibility composition: ligatures, full-width forms and the like become their plain letters.
std::u16string nfkc(std::u16string_view text);
std::string nfkc(std::string_view utf8);
// Full Unicode case folding.
std::u16string caseFolded(std::u16string_view text);
std::string caseFolded(std::string_view utf8);
// Full, locale-independent lower-casing (the root locale, so never the Turkish dotless i).
std::string lowercased(std::string_view utf8);
std::u16string lowercased(std::u16string_view text);
std::string uppercased(std::string_view utf8);

bool isHighSurrogate(char16_t c);
bool isLowSurrogate(char16_t c);

}  // namespace quillar
