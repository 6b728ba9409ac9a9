#pragma once
// Small pure text functions that the library index's writers and searches share, and that much of the application
// uses on text taken from PDFs.
#include <string>
#include <string_view>

namespace quillar {

// The text without any U+034F COMBINING GRAPHEME JOINER; nothing else changes (no normalisation, no trimming).
std::string removingCombiningGraphemeJoiners(std::string_view text);

// Whether any scalar belongs to a script written without spaces between words (Thai, Lao, Myanmar, Khmer, kana,
// Han, Hangul): the full-text tokenizer cannot split such words, so they are searched literally.
bool containsUnspacedScript(std::string_view text);

}  // namespace quillar
