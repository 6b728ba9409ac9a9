#include "Quillar/structure/estimator/records/TextTests.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <optional>

#include "Quillar/pdf/CJKText.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

namespace quillar {

namespace {

// True when `test` holds for some scalar of the text (unpaired surrogates count as themselves).
template <class Test>
bool anyScalar(std::u16string_view text, Test test) {
    std::size_t i = 0;
    while (i < text.size()) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (test(char32_t(c))) return true;
    }
    return false;
}

template <class Visit>
void forEachScalar(std::u16string_view text, Visit visit) {
    anyScalar(text, [&](char32_t c) {
        visit(c);
        return false;
    });
}

void appendScalar(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
    } else {
        out.push_back(char16_t(U16_LEAD(c)));
        out.push_back(char16_t(U16_TRAIL(c)));
    }
}

bool inRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

}  // namespace

bool isLetterSetScalar(char32_t c) {
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

namespace {

std::optional<char32_t> firstScalar(std::u16string_view character) {
    if (character.empty()) return std::nullopt;
    std::size_t i = 0;
    UChar32 c;
    U16_NEXT(character.data(), i, character.size(), c);
    return char32_t(c);
}

}  // namespace

bool isLetterCharacter(std::u16string_view character) {
    auto c = firstScalar(character);
    return c && u_hasBinaryProperty(UChar32(*c), UCHAR_ALPHABETIC);
}

bool isNumberCharacter(std::u16string_view character) {
    auto c = firstScalar(character);
    return c && u_getIntPropertyValue(UChar32(*c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::u16string removingWhitespaceAndNewlines(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    forEachScalar(text, [&](char32_t c) {
        if (!isWhitespaceOrNewlineScalar(c)) appendScalar(out, c);
    });
    return out;
}

std::u16string normalizeNumeralsAndDashes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    forEachScalar(text, [&](char32_t c) { appendScalar(out, foldNumeralOrDash(c)); });
    return out;
}

bool isCJKScalar(char32_t c) {
    return inRange(c, 0x3040, 0x30FF) || inRange(c, 0x3400, 0x4DBF) || inRange(c, 0x4E00, 0x9FFF) ||
           inRange(c, 0xF900, 0xFAFF) || inRange(c, 0x3000, 0x303F) || inRange(c, 0x31F0, 0x31FF) ||
           inRange(c, 0xFF00, 0xFFEF);
}

bool isRightToLeftScalar(char32_t c) {
    return inRange(c, 0x0590, 0x05FF) || inRange(c, 0x0600, 0x06FF) || inRange(c, 0x0750, 0x077F) ||
           inRange(c, 0x08A0, 0x08FF) || inRange(c, 0xFB1D, 0xFDFF) || inRange(c, 0xFE70, 0xFEFF);
}

bool containsCJKText(std::u16string_view text) { return anyScalar(text, isCJKScalar); }

bool containsRightToLeftText(std::u16string_view text) { return anyScalar(text, isRightToLeftScalar); }

bool containsNonRightToLeftLetter(std::u16string_view text, TextRange range) {
    std::size_t start = std::min(range.location, text.size());
    auto slice = text.substr(start, std::min(range.length, text.size() - start));
    return anyScalar(slice, [](char32_t c) {
        return !(isRightToLeftScalar(c) && u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC));
    });
}

namespace DocumentStructureEstimator {

bool isWhiteSpaceUnit(char16_t unit) { return isPageWhitespace(unit); }

bool containsNonASCII(std::u16string_view text) {
    return anyScalar(text, [](char32_t c) { return c > 0x7F; });
}

bool containsVisibleText(std::u16string_view text) {
    return anyScalar(text, [](char32_t c) {
        return !isWhiteSpace(c) && c != 0xFFFC && c != 0xFFFD && !inRange(c, 0xE000, 0xF8FF);
    });
}

bool isModifierOrMark(char32_t scalar) {
    auto category = u_charType(UChar32(scalar));
    return category == U_MODIFIER_LETTER || category == U_MODIFIER_SYMBOL || category == U_NON_SPACING_MARK;
}

bool containsModifierOrMark(std::u16string_view text) { return anyScalar(text, isModifierOrMark); }

std::int64_t addingNonWhitespaceCount(std::int64_t count, std::u16string_view text) {
    forEachScalar(text, [&](char32_t c) {
        if (!isWhiteSpace(c)) ++count;
    });
    return count;
}

std::int64_t addingNonWhitespaceUTF16Count(std::int64_t count, std::u16string_view text) {
    forEachScalar(text, [&](char32_t c) {
        if (!isWhiteSpace(c)) count += c < 0x10000 ? 1 : 2;
    });
    return count;
}

bool isCJKPunctuationScalar(char32_t c) {
    if (inRange(c, 0x3001, 0x303F)) return true;
    if (!inRange(c, 0xFF01, 0xFF65)) return false;
    return !inRange(c, 0xFF10, 0xFF19) && !inRange(c, 0xFF21, 0xFF3A) && !inRange(c, 0xFF41, 0xFF5A);
}

bool isLetterUnit(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    return unit == 0x2206 || unit == 0x2207 || u_hasBinaryProperty(UChar32(unit), UCHAR_ALPHABETIC);
}

}  // namespace DocumentStructureEstimator

}  // namespace quillar
