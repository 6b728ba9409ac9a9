#pragma once
// Text-level tools for finding a block of a paper again after its structure is rebuilt. So far the normalised form
// of block text that ignores typography, citation marks and hyphenation, which the library index stores for every
// block.
#include <string>
#include <string_view>

namespace quillar {

// Superscript digits dropped, compatibility-composed and lower-cased, typographic quotes, dashes and the ellipsis
// made plain, words split by a hyphen at a line end joined, numeric and author-year citations removed, runs of white
// space made one blank and the ends trimmed; a text of 81 characters or more also loses a trailing page number.
// Pure, any thread, time linear in the text.
std::string normalizedBlockText(std::string_view text);
std::u16string normalizedBlockText(std::u16string_view text);

}  // namespace quillar
