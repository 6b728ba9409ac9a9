#pragma once
// The stroke identifiers kept in an exported annotation's "QuillarStrokes" entry.
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

// The space-separated pieces made only of 0-9 and a-f, in order; other pieces are dropped. Never fails.
std::vector<std::string> strokeIdentifiers(std::string_view text);

// Whether any byte of the text is outside 0-9 and a-f (capitals count as outside); false for an empty text.
bool containsNonHexDigit(std::string_view text);

}  // namespace quillar
