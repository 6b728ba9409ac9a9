#pragma once
// Text-level tools for finding a block of a paper again after its structure is rebuilt: the normalised form of block
// text that ignores typography, citation marks and hyphenation, which the library index stores for every block; a
// similarity fingerprint of that form; and the short digest block ids are made of.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

// Superscript digits dropped, compatibility-composed and lower-cased, typographic quotes, dashes and the ellipsis
// made plain, words split by a hyphen at a line end joined, numeric and author-year citations removed, runs of white
// space made one blank and the ends trimmed; a text of 81 characters or more also loses a trailing page number.
// Pure, any thread, time linear in the text.
std::string normalizedBlockText(std::string_view text);
std::u16string normalizedBlockText(std::u16string_view text);

// The first 8 bytes of the SHA-256 digest of the text's UTF-8 bytes as 16 lower-case hexadecimal digits.
std::string sha256Hex16(std::string_view text);

// A 64-bit SimHash of a normalised text: every word (the non-empty pieces between blanks, U+0020 only) and every
// pair of neighbouring words joined by one blank votes with the bits of its FNV-1a hash; bit b is set when more
// votes set it than clear it. None for fewer than 12 words, too few for the bits to mean anything. Texts that
// differ in a few words differ in few bits.
std::optional<std::uint64_t> blockFingerprint(std::string_view normalizedText);

}  // namespace quillar
