#pragma once
// The texts of the add-PDF confirmation turned into the values that are sent: authors one a line, a year in
// decimal, a trimmed title.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar::AddPDFConfirmFields {

// The lines of the text (split at every line break: U+000A–U+000D, U+0085, U+2028, U+2029), each trimmed of white
// space and line breaks, blank ones left out, in order.
std::vector<std::string> authorsFromText(std::string_view text);
// The trimmed text read as a decimal integer with an optional leading "+" or "-" and only digits after it; none for
// an empty text, anything else or a number outside the 64-bit range.
std::optional<std::int64_t> yearFromText(std::string_view text);
// The title as sent: trimmed of white space and line breaks.
std::string titleFromText(std::string_view text);

}  // namespace quillar::AddPDFConfirmFields
