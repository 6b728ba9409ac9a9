#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

// Kana and CJK ideographs (unified, extension A, compatibility); version 11's test, narrower than the current one.
bool containsCJKScalar(std::u16string_view text) {
    for (char32_t c : scalars(text))
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
            (c >= 0xF900 && c <= 0xFAFF))
            return true;
    return false;
}

// The number of pieces of a number text split at any of the separators.
std::int64_t pieceCount(std::u16string_view number, std::u16string_view separators) {
    std::int64_t pieces = 1;
    for (char16_t unit : number)
        if (separators.find(unit) != std::u16string_view::npos) ++pieces;
    return pieces;
}

std::u16string_view slice(std::u16string_view text, TextRange range) {
    return text.substr(range.location, range.length);
}

char32_t firstScalar(std::u16string_view text) {
    std::size_t i = 0;
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    return char32_t(c);
}

bool startsWithCharacters(std::u16string_view text, std::u16string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    for (const auto& range : graphemeRanges(text)) {
        if (range.end() == prefix.size()) return true;
        if (range.end() > prefix.size()) return false;
    }
    return false;
}

}  // namespace

bool numberIsCounter(std::u16string_view rest) {
    if (rest.empty()) return false;
    for (std::u16string_view word : {u"カ国", u"ヶ国", u"か国", u"万人", u"億人", u"万円", u"億円"})
        if (startsWithCharacters(rest, word)) return true;
    auto characters = graphemeRanges(rest);
    if (!isCJKCounterCharacter(slice(rest, characters[0]))) return false;
    if (characters.size() < 2) return true;
    std::u16string_view next = slice(rest, characters[1]);
    char32_t n = firstScalar(next);
    if (u_isUWhiteSpace(UChar32(n))) return true;
    if (n >= 0x3001 && n <= 0x309F) return true;
    if (isNumberCharacter(next)) return true;
    bool fullWidthLetterOrDigit = (n >= 0xFF10 && n <= 0xFF19) || (n >= 0xFF21 && n <= 0xFF3A) ||
                                  (n >= 0xFF41 && n <= 0xFF5A);
    return n >= 0xFF01 && n <= 0xFF65 && !fullWidthLetterOrDigit;
}

std::optional<std::int64_t> headingNumberingDepth(std::u16string_view text) {
    if (auto match = numberedHeadingPattern().firstMatch(text))
        return pieceCount(slice(text, *match->group(1)), u".");
    if (containsCJKScalar(text)) {
        if (cjkChapterPattern().hasMatch(text)) return 1;
        auto match = fullWidthNumberingPattern().firstMatch(text);
        if (!match) return std::nullopt;
        if (numberIsCounter(text.substr(match->group(2)->location))) return std::nullopt;
        return pieceCount(slice(text, *match->group(1)), u".．");
    }
    if (containsRightToLeftText(text)) {
        auto match = arabicNumberingPattern().firstMatch(text);
        if (!match || !isRightToLeftScalar(firstScalar(slice(text, *match->group(2))))) return std::nullopt;
        return pieceCount(slice(text, *match->group(1)), u".");
    }
    return std::nullopt;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
