#include "Quillar/structure/estimator/text/SectionNumbers.h"

#include <unicode/utf16.h>

#include <array>
#include <string>

#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

// Components of a number split at any of the separators.
int componentCount(std::u16string_view number, std::u16string_view separators) {
    int count = 0;
    bool inComponent = false;
    for (char16_t unit : number) {
        bool separator = separators.find(unit) != std::u16string_view::npos;
        if (!separator && !inComponent) ++count;
        inComponent = !separator;
    }
    return count;
}

std::u16string_view groupText(std::u16string_view text, const Regex::Match& match, std::size_t group) {
    auto range = match.group(group);
    return range ? text.substr(range->location, range->length) : std::u16string_view();
}

char32_t firstScalarOf(std::u16string_view text) {
    UChar32 c;
    std::size_t i = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    return char32_t(c);
}

bool inRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

bool isCounterFollower(std::u16string_view character) {
    if (isWhitespaceCharacter(character)) return true;
    auto scalarList = scalars(character);
    if (scalarList.size() != 1) return true;
    char32_t c = scalarList[0];
    if (isNumberCharacter(character) || inRange(c, 0x3001, 0x309F)) return true;
    if (inRange(c, 0xFF01, 0xFF65) && !inRange(c, 0xFF10, 0xFF19)) {
        return !inRange(c, 0xFF21, 0xFF3A) && !inRange(c, 0xFF41, 0xFF5A);
    }
    return false;
}

const Regex& labelledHeadingPattern() {
    static const Regex regex(std::u16string_view(uR"re(^([A-Z]|[IVX]{1,5})\.\s+[A-Z][A-Za-z]{2,})re"));
    return regex;
}

const Regex& bareSectionNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^\s*(?:\d{1,2}(?:\.\d{1,2}){0,4}\.?|[A-Z]\.|[IVX]{1,5}\.)\s*$)re"));
    return regex;
}

bool isRomanNumeral(std::u16string_view text) {
    return !text.empty() && text.find_first_not_of(u"IVX") == std::u16string_view::npos;
}

// The value of a Roman numeral of I, V and X up to 39, or none.
std::optional<int> romanValue(std::u16string_view text) {
    static constexpr std::array<std::u16string_view, 10> ones = {u"", u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX"};
    for (int tens = 0; tens <= 3; ++tens)
        for (int one = 0; one < 10; ++one)
            if (std::u16string(tens, u'X') + std::u16string(ones[one]) == text && tens + one > 0) return 10 * tens + one;
    return std::nullopt;
}

}  // namespace

std::optional<SectionLabel> sectionLabel(std::u16string_view text) {
    auto match = labelledHeadingPattern().firstMatch(text);
    if (!match) return std::nullopt;
    return isRomanNumeral(groupText(text, *match, 1)) ? SectionLabel::roman : SectionLabel::letter;
}

std::vector<std::optional<SectionLabel>> sectionLabelKinds(const std::vector<std::u16string_view>& headings) {
    std::vector<std::optional<SectionLabel>> kinds;
    int lastRoman = 0;
    for (auto text : headings) {
        auto kind = sectionLabel(text);
        if (kind == SectionLabel::roman) {
            auto match = labelledHeadingPattern().firstMatch(text);
            auto value = romanValue(groupText(text, *match, 1));
            // A single letter that does not go on with the numbering ("I." after "VIII.") is a subsection's letter.
            if (groupText(text, *match, 1).size() == 1 && value != lastRoman + 1) kind = SectionLabel::letter;
            else if (value) lastRoman = *value;
        }
        kinds.push_back(kind);
    }
    return kinds;
}

bool isBareSectionNumber(std::u16string_view text) { return bareSectionNumberPattern().hasMatch(text); }

std::optional<int> sectionNumberDepth(std::u16string_view text) {
    if (auto match = latinSectionNumberPattern().firstMatch(text)) {
        return componentCount(groupText(text, *match, 1), u".");
    }
    if (containsCJKText(text)) {
        if (cjkChapterPattern().hasMatch(text)) return 1;
        auto match = cjkSectionNumberPattern().firstMatch(text);
        if (!match) return std::nullopt;
        auto rest = text.substr(match->group(2)->location);
        if (beginsWithCounterWord(rest)) return std::nullopt;
        return componentCount(groupText(text, *match, 1), u".\uFF0E");
    }
    if (containsRightToLeftText(text)) {
        auto match = arabicSectionNumberPattern().firstMatch(text);
        if (!match || !isRightToLeftScalar(firstScalarOf(groupText(text, *match, 2)))) return std::nullopt;
        return componentCount(groupText(text, *match, 1), u".");
    }
    return std::nullopt;
}

bool beginsWithCounterWord(std::u16string_view rest) {
    if (rest.empty()) return false;
    static constexpr std::array<std::u16string_view, 7> counterWords = {u"カ国", u"ヶ国", u"か国", u"万人",
                                                                        u"億人", u"万円", u"億円"};
    for (auto word : counterWords) {
        if (rest.starts_with(word)) return true;
    }
    auto chars = characterRanges(rest);
    if (!counterSuffixes().contains(rest.substr(chars[0].location, chars[0].length))) return false;
    if (chars.size() < 2) return true;
    return isCounterFollower(rest.substr(chars[1].location, chars[1].length));
}

}  // namespace quillar::DocumentStructureEstimator
