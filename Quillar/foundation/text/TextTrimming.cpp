#include "Quillar/foundation/text/TextTrimming.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

std::u16string trimming(std::u16string_view text, bool (*isTrimmed)(char32_t)) {
    const auto length = static_cast<int32_t>(text.size());
    int32_t first = 0, last = length;
    while (first < last) {
        int32_t next = first;
        UChar32 c;
        U16_NEXT(text.data(), next, length, c);
        if (!isTrimmed(static_cast<char32_t>(c))) break;
        first = next;
    }
    while (last > first) {
        int32_t previous = last;
        UChar32 c;
        U16_PREV(text.data(), first, previous, c);
        if (!isTrimmed(static_cast<char32_t>(c))) break;
        last = previous;
    }
    return std::u16string(text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first)));
}

}  // namespace

bool isWhitespaceScalar(char32_t scalar) {
    return scalar == U'\t' || u_charType(static_cast<UChar32>(scalar)) == U_SPACE_SEPARATOR;
}

bool isNewlineScalar(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

bool isWhitespaceOrNewlineScalar(char32_t scalar) { return isWhitespaceScalar(scalar) || isNewlineScalar(scalar); }

std::u16string trimmingWhitespace(std::u16string_view text) { return trimming(text, isWhitespaceScalar); }

std::string trimmingWhitespace(std::string_view utf8Text) { return utf8(trimmingWhitespace(utf16(utf8Text))); }

std::u16string trimmingWhitespaceAndNewlines(std::u16string_view text) {
    return trimming(text, isWhitespaceOrNewlineScalar);
}

std::string trimmingWhitespaceAndNewlines(std::string_view utf8Text) {
    return utf8(trimmingWhitespaceAndNewlines(utf16(utf8Text)));
}

std::optional<std::string> trimmedNonEmpty(std::string_view utf8Text) {
    std::string trimmed = trimmingWhitespaceAndNewlines(utf8Text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& utf8Text) {
    if (!utf8Text) return std::nullopt;
    return trimmedNonEmpty(std::string_view(*utf8Text));
}

}  // namespace quillar
