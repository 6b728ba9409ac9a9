#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

#include <unicode/uchar.h>

#include <map>
#include <utility>

#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/FontNameCounts.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

bool isASCIILetterWord(std::u16string_view token) {
    auto characters = graphemeRanges(token);
    if (characters.size() <= 3) return false;
    for (const auto& range : characters) {
        if (range.length != 1) return false;
        char16_t c = token[range.location];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    }
    return true;
}

bool isRightToLeftWord(std::u16string_view token) {
    return scalars(token).size() > 2 && !containsNonRightToLeftLetter(token, TextRange{0, token.size()});
}

// Kana, CJK ideographs, CJK symbols, Katakana extensions and the half- and full-width forms, when alphabetic.
bool isCJKLetter(char32_t c) {
    auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    bool cjkBlock = in(0x3040, 0x30FF) || in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF) ||
                    in(0xFF00, 0xFFEF) || in(0x3000, 0x303F) || in(0x31F0, 0x31FF);
    return cjkBlock && u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC);
}

double weight(const Line& line) { return double(std::max<std::size_t>(1, graphemeCount(utf16(line.text)))); }

}  // namespace

std::int64_t wordCount(std::u16string_view text) {
    std::int64_t words = 0;
    for (const auto& token : whitespaceSeparatedWords(text))
        if (isASCIILetterWord(token) || isRightToLeftWord(token)) ++words;
    std::int64_t cjkLetters = 0;
    for (char32_t c : scalars(text))
        if (isCJKLetter(c)) ++cjkLetters;
    return words + cjkLetters / 2;
}

double bodyFontSize(const std::vector<Line>& lines) {
    std::map<double, double> tally;  // ascending sizes, so the first of equal tallies is the smaller size
    for (const auto& line : lines) tally[line.fontSize] += weight(line);
    double best = 0, bestTally = 0;
    for (const auto& [size, count] : tally)
        if (count > bestTally) best = size, bestTally = count;
    return best;
}

std::optional<std::string> bodyFontName(const std::vector<Line>& lines) {
    FontNameCounts tally;
    for (const auto& line : lines)
        if (!line.fontName.empty()) countFontName(tally, line.fontName, std::int64_t(weight(line)));
    return mostFrequentFontName(tally);
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
