#include "Quillar/structure/model/CaptionLabel.h"

#include <unicode/uchar.h>

#include <array>
#include <limits>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar {

namespace {

constexpr std::array<std::string_view, 4> labelRawValues = {"figure", "table", "algorithm", "scheme"};

constexpr char32_t appendixMark = U'附';
constexpr char32_t tenMark = U'十';

// The label words that make a caption block a table, tested as prefixes of the lower-cased word.
const std::array<std::u16string_view, 9> tablePrefixes = {u"table", u"tab.", u"表", u"附表", u"续表",
                                                          u"續表", u"جدول", u"الجدول", u"טבלה"};

std::u16string lowercased16(std::u16string_view text) { return utf16(lowercased(utf8(text))); }

bool startsWith(std::u16string_view text, std::u16string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<std::int64_t> cjkDigitValue(std::u16string_view character) {
    static constexpr std::array<char16_t, 9> digits = {u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};
    if (character.size() != 1) return std::nullopt;
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (digits[i] == character[0]) return std::int64_t(i + 1);
    return std::nullopt;
}

bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }

std::u16string groupText(std::u16string_view text, const std::optional<TextRange>& range) {
    if (!range) return {};
    return std::u16string(text.substr(range->location, range->length));
}

}  // namespace

std::string_view rawValue(CaptionLabel label) { return labelRawValues[std::size_t(label)]; }

std::optional<CaptionLabel> enumFromRawValue(std::type_identity<CaptionLabel>, std::string_view raw) {
    for (std::size_t i = 0; i < labelRawValues.size(); ++i)
        if (labelRawValues[i] == raw) return CaptionLabel(i);
    return std::nullopt;
}

CaptionLabel captionLabel(std::u16string_view labelWord) {
    auto word = lowercased16(labelWord);
    for (auto prefix : tablePrefixes)
        if (startsWith(word, prefix)) return CaptionLabel::table;
    if (startsWith(word, u"algorithm") || startsWith(word, u"alg.")) return CaptionLabel::algorithm;
    if (startsWith(word, u"scheme")) return CaptionLabel::scheme;
    return CaptionLabel::figure;
}

CaptionLabel captionKeyKind(std::u16string_view labelWord) {
    auto word = lowercased16(labelWord);
    auto characters = graphemeRanges(word);
    if (characters.size() >= 2 && characters.front().length == 1 &&
        CaptionLabelPatterns::appendixMarks().count(char32_t(word[0])))
        word.erase(0, 1);
    if (startsWith(word, u"fig") || CaptionLabelPatterns::figureWords().count(word)) return CaptionLabel::figure;
    if (startsWith(word, u"alg")) return CaptionLabel::algorithm;
    if (startsWith(word, u"scheme")) return CaptionLabel::scheme;
    return CaptionLabel::table;
}

std::string captionKey(std::u16string_view labelWord, std::u16string_view number) {
    std::string key(rawValue(captionKeyKind(labelWord)));
    key += "-";
    if (!labelWord.empty() && char32_t(labelWord[0]) == appendixMark) key += "A";
    key += normalizedCaptionNumber(number);
    return key;
}

std::string normalizedCaptionNumber(std::u16string_view number) {
    if (auto value = parseCJKNumeral(number)) return std::to_string(*value);
    return uppercased(utf8(normalizeNumeralsAndDashes(number)));
}

std::optional<std::int64_t> parseCJKNumeral(std::u16string_view text) {
    std::vector<std::u16string_view> characters;
    for (const TextRange& range : graphemeRanges(text)) characters.push_back(text.substr(range.location, range.length));
    if (characters.empty()) return std::nullopt;
    auto isTen = [](std::u16string_view c) { return c.size() == 1 && char32_t(c[0]) == tenMark; };
    std::size_t ten = 0;
    while (ten < characters.size() && !isTen(characters[ten])) ++ten;
    if (ten == characters.size()) return characters.size() == 1 ? cjkDigitValue(characters[0]) : std::nullopt;
    if (ten == 0) {
        if (characters.size() == 1) return 10;
        if (characters.size() == 2) {
            auto ones = cjkDigitValue(characters[1]);
            return ones ? std::optional<std::int64_t>(10 + *ones) : std::nullopt;
        }
        return std::nullopt;
    }
    if (ten == 1 && characters.size() <= 3) {
        auto tens = cjkDigitValue(characters[0]);
        if (!tens) return std::nullopt;
        if (characters.size() == 2) return 10 * *tens;
        auto ones = cjkDigitValue(characters[2]);
        return ones ? std::optional<std::int64_t>(10 * *tens + *ones) : std::nullopt;
    }
    return std::nullopt;
}

bool isLetterPrefixedNumber(std::u16string_view number) {
    auto characters = graphemeRanges(number);
    if (characters.empty()) return false;
    auto firstScalar = [&](const TextRange& range) {
        return UChar32(scalars(number.substr(range.location, range.length)).front());
    };
    if (!u_hasBinaryProperty(firstScalar(characters.front()), UCHAR_ALPHABETIC)) return false;
    for (const TextRange& range : characters)
        if (u_getIntPropertyValue(firstScalar(range), UCHAR_NUMERIC_TYPE) != U_NT_NONE) return true;
    return false;
}

namespace {

// Every caption pattern is anchored at the start of the line and opens with one of these label letters; most lines
// start otherwise and need no search.
bool mayOpenCaption(std::u16string_view text) {
    if (text.empty()) return false;
    static constexpr std::u16string_view firsts = u"FTAS附续續図图圖表شاجאתט";
    return firsts.find(text.front()) != std::u16string_view::npos;
}

}  // namespace

bool isCaptionLine(std::u16string_view text) {
    if (!mayOpenCaption(text)) return false;
    const auto& patterns = CaptionLabelPatterns::lineStartRegexes();
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (!patterns[i]->hasMatch(text)) continue;
        // A second label after a semicolon makes the line a list of mentions, not a caption.
        if (patterns[i] == &CaptionLabelPatterns::lineStartRegex())
            return !CaptionLabelPatterns::inlineLabelRegex().hasMatch(text);
        return true;
    }
    return CaptionLabelPatterns::cjkBareLabelRegex().hasMatch(text);
}

std::vector<CaptionKeyMention> captionKeys(std::u16string_view text) {
    std::vector<CaptionKeyMention> mentions;
    for (const Regex::Match& match : CaptionLabelPatterns::labelWithColonRegex().matches(text)) {
        auto word = match.group(1);
        if (!word) continue;
        mentions.push_back({captionKey(groupText(text, word), groupText(text, match.group(2))), word->location});
    }
    return mentions;
}

std::optional<std::string> parseKeyNumber(std::string_view key) {
    auto dash = key.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto rest = key.substr(dash + 1);
    auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    auto digits = rest.substr(0, dot);
    for (char c : digits)
        if (!isASCIIDigit(c)) return std::nullopt;
    for (char c : rest.substr(dot + 1))
        if (!isASCIIDigit(c) && c != '.') return std::nullopt;
    return std::string(key.substr(0, dash + 1)) + std::string(digits);
}

std::optional<std::string> nextCaptionKey(std::string_view key) {
    auto dash = key.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    auto rest = key.substr(dash + 1);
    std::size_t digitsStart = rest.size();
    while (digitsStart > 0 && isASCIIDigit(rest[digitsStart - 1])) --digitsStart;
    if (digitsStart == rest.size()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : rest.substr(digitsStart)) {
        // There is no next key for a number that does not fit, nor for the largest one.
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - '0')) / 10) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    return std::string(key.substr(0, dash + 1)) + std::string(rest.substr(0, digitsStart)) + std::to_string(value + 1);
}

}  // namespace quillar
