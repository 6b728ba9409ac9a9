#pragma once
// Whether a text holds anything to read: at least one character that is not white space. The information
// separators U+001C to U+001F count as white space, NEXT LINE (U+0085) as text; the empty text holds nothing.
#include <string_view>

namespace quillar {

bool containsNonWhitespace(std::u16string_view text);
// The same for UTF-8; a byte that is not valid UTF-8 counts as text.
bool containsNonWhitespace(std::string_view utf8);
// The white space of that test, by code point.
bool isReadingWhitespace(char32_t scalar);

}  // namespace quillar
