#include "Quillar/reading/ContainsNonWhitespace.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace quillar {

bool isReadingWhitespace(char32_t scalar) {
    if (scalar >= 0x1C && scalar <= 0x1F) return true;
    if (scalar == 0x85) return false;
    return u_hasBinaryProperty(static_cast<UChar32>(scalar), UCHAR_WHITE_SPACE);
}

bool containsNonWhitespace(std::u16string_view text) {
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units, i, length, c);  // a lone surrogate comes back as itself: text
        if (!isReadingWhitespace(static_cast<char32_t>(c))) return true;
    }
    return false;
}

bool containsNonWhitespace(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !isReadingWhitespace(static_cast<char32_t>(c))) return true;
    }
    return false;
}

}  // namespace quillar
