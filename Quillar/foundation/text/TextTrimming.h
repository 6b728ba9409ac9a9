#pragma once
// Trimming with the two white-space sets that texts from pages and users are cleaned with: white space alone (space
// separators and the tab) and white space with line breaks (also U+000A–U+000D, U+0085, U+2028 and U+2029).
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

// A space separator (Zs) or the tab.
bool isWhitespaceScalar(char32_t scalar);
// U+000A–U+000D, U+0085, U+2028 or U+2029.
bool isNewlineScalar(char32_t scalar);
// Either of the two.
bool isWhitespaceOrNewlineScalar(char32_t scalar);

std::u16string trimmingWhitespace(std::u16string_view text);
std::string trimmingWhitespace(std::string_view utf8Text);
std::u16string trimmingWhitespaceAndNewlines(std::u16string_view text);
std::string trimmingWhitespaceAndNewlines(std::string_view utf8Text);

// The text trimmed of white space and line breaks at both ends (never inside), or none when nothing remains: how a
// text that is only white space comes to count as missing.
std::optional<std::string> trimmedNonEmpty(std::string_view utf8Text);
inline std::optional<std::string> trimmedNonEmpty(const std::string& utf8Text) {
    return trimmedNonEmpty(std::string_view(utf8Text));
}
inline std::optional<std::string> trimmedNonEmpty(const char* utf8Text) {
    return trimmedNonEmpty(std::string_view(utf8Text));
}
// None stays none.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& utf8Text);

}  // namespace quillar
