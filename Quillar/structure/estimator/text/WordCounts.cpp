#include "Quillar/structure/estimator/text/WordCounts.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

UChar32 firstScalar(std::u16string_view character) {
    if (character.empty()) return U_SENTINEL;
    UChar32 c;
    std::size_t i = 0;
    U16_NEXT(character.data(), i, character.size(), c);
    return c;
}

bool isSingleScalar(std::u16string_view character) {
    return character.size() == 1 || (character.size() == 2 && U16_IS_LEAD(character[0]) && U16_IS_TRAIL(character[1]));
}

// A cased character (one that some case mapping changes, or a single scalar with the Cased property) that equals
// its own upper-case (lower-case) mapping.
bool equalsCaseMapping(std::u16string_view character, bool upper) {
    icu::UnicodeString s(false, reinterpret_cast<const UChar*>(character.data()), int32_t(character.size()));
    icu::UnicodeString upperCased(s), lowerCased(s);
    upperCased.toUpper(icu::Locale::getRoot());
    lowerCased.toLower(icu::Locale::getRoot());
    bool cased = isSingleScalar(character) ? u_hasBinaryProperty(firstScalar(character), UCHAR_CASED)
                                           : (upperCased != s || lowerCased != s);
    return cased && (upper ? upperCased : lowerCased) == s;
}

bool isRightToLeftLetter(char32_t c) { return isRightToLeftScalar(c) && u_isUAlphabetic(UChar32(c)); }

// A piece of a token between hyphens, as character indices [first, last).
bool isProseWord(std::u16string_view text, const std::vector<TextRange>& chars, std::size_t first, std::size_t last) {
    auto character = [&](std::size_t k) { return text.substr(chars[k].location, chars[k].length); };
    while (first < last && !isLetterCharacter(character(first))) ++first;
    while (last > first && !isLetterCharacter(character(last - 1))) --last;
    if (last - first < 4) return false;
    bool laterUppercase = false;
    bool anyLowercase = false;
    for (std::size_t k = first; k < last; ++k) {
        auto c = character(k);
        if (!isLetterCharacter(c) || !isASCIICharacter(c)) return false;
        if (k > first && isUppercaseCharacter(c)) laterUppercase = true;
        if (isLowercaseCharacter(c)) anyLowercase = true;
    }
    return !laterUppercase || !anyLowercase;
}

std::int64_t tokenWordCount(std::u16string_view text, const std::vector<TextRange>& chars, std::size_t first,
                            std::size_t last) {
    auto token = text.substr(chars[first].location, chars[last - 1].end() - chars[first].location);
    auto tokenScalars = scalars(token);
    if (tokenScalars.size() >= 3) {
        bool allRightToLeft = true;
        for (char32_t c : tokenScalars) allRightToLeft = allRightToLeft && isRightToLeftLetter(c);
        if (allRightToLeft) return 1;
    }
    std::int64_t count = 0;
    std::size_t pieceStart = first;
    for (std::size_t k = first; k <= last; ++k) {
        if (k < last && text.substr(chars[k].location, chars[k].length) != u"-") continue;
        if (k > pieceStart && isProseWord(text, chars, pieceStart, k)) ++count;
        pieceStart = k + 1;
    }
    return count;
}

}  // namespace

std::vector<TextRange> characterRanges(std::u16string_view text) { return graphemeRanges(text); }

bool isWhitespaceCharacter(std::u16string_view character) {
    return u_hasBinaryProperty(firstScalar(character), UCHAR_WHITE_SPACE);
}

bool isUppercaseCharacter(std::u16string_view character) {
    if (character.size() == 1 && character[0] < 0x80) return character[0] >= u'A' && character[0] <= u'Z';
    if (character.empty()) return false;
    if (isSingleScalar(character) && u_isUUppercase(firstScalar(character))) return true;
    return equalsCaseMapping(character, true);
}

bool isLowercaseCharacter(std::u16string_view character) {
    if (character.size() == 1 && character[0] < 0x80) return character[0] >= u'a' && character[0] <= u'z';
    if (character.empty()) return false;
    if (isSingleScalar(character) && u_isULowercase(firstScalar(character))) return true;
    return equalsCaseMapping(character, false);
}

bool isASCIICharacter(std::u16string_view character) {
    for (char16_t unit : character) {
        if (unit >= 0x80) return false;
    }
    return !character.empty();
}

std::int64_t proseWordCount(std::u16string_view text) {
    auto chars = characterRanges(text);
    auto isSpace = [&](std::size_t k) { return isWhitespaceCharacter(text.substr(chars[k].location, chars[k].length)); };
    std::int64_t count = 0;
    std::size_t k = 0;
    while (k < chars.size()) {
        if (isSpace(k)) {
            ++k;
            continue;
        }
        std::size_t start = k;
        while (k < chars.size() && !isSpace(k)) ++k;
        count += tokenWordCount(text, chars, start, k);
    }
    return count + cjkLetterCount(text) / 2;
}

std::int64_t wordTokenCount(std::u16string_view text) {
    std::int64_t count = 0;
    for (const auto& word : quillar::whitespaceSeparatedWords(text)) {
        auto chars = characterRanges(word);
        bool alphabetic = false, upper = false, lower = false;
        for (const auto& range : chars) {
            auto character = word.substr(range.location, range.length);
            alphabetic = alphabetic || isLetterCharacter(character);
            upper = upper || isUppercaseCharacter(character);
            lower = lower || isLowercaseCharacter(character);
        }
        if (proseWordCount(word) > 0 || (chars.size() >= 3 && !alphabetic) || (upper && lower)) ++count;
    }
    return count;
}

std::int64_t lineWordCount(const Line& line) {
    if (line.units.size() != line.text.size()) return proseWordCount(line.text);
    std::u16string blanked = line.text;
    for (std::size_t i = 0; i < blanked.size(); ++i) {
        auto face = line.units[i].face;
        if (face == FaceClass::mathRoman || face == FaceClass::math || U16_IS_SURROGATE(blanked[i])) blanked[i] = u' ';
    }
    return proseWordCount(blanked);
}

std::int64_t wordsBeforeMath(std::u16string_view text) {
    for (const auto& range : characterRanges(text)) {
        if (mathSymbols().contains(text.substr(range.location, range.length))) return proseWordCount(text.substr(0, range.location));
    }
    return proseWordCount(text);
}

std::int64_t cachedProseWordCount(std::size_t index, std::map<std::size_t, std::int64_t>& cache,
                                  const std::vector<Line>& lines) {
    if (auto found = cache.find(index); found != cache.end()) return found->second;
    std::int64_t count = index < lines.size() ? proseWordCount(lines[index].text) : 0;
    cache.emplace(index, count);
    return count;
}

}  // namespace quillar::DocumentStructureEstimator
