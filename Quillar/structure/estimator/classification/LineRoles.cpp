#include "Quillar/structure/estimator/classification/LineRoles.h"

#include <algorithm>
#include <array>
#include <map>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/rows/DisplayEquations.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr double headingScale = 1.15;
constexpr double smallHeadingScale = 0.85;

bool containsAny(std::string_view name, std::initializer_list<std::string_view> fragments) {
    std::string lower = lowercased(name);
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](std::string_view fragment) { return lower.find(fragment) != std::string::npos; });
}

bool startsWithFigureOrTableMark(std::u16string_view text) {
    auto characters = characterRanges(text);
    if (characters.empty()) return false;
    auto first = text.substr(characters.front().location, characters.front().length);
    return first == u"図" || first == u"表" || first == u"写" || first == u"真";
}

bool isMathCharacter(std::u16string_view character) {
    if (mathSymbols().contains(character)) return true;
    for (char32_t scalar : scalars(character)) {
        if ((scalar >= 0xE000 && scalar <= 0xF8FF) || scalar == 0xFFFC || scalar == 0xFFFD) return true;
    }
    return false;
}

// Physics journals set their headings in bold a size below the body text, labelled by a Roman numeral or a letter
// ("IV. RESULTS", "B. Tables"). (Bold numbered lines a size below the body are contents entries far more often.)
bool isSmallLabelledHeading(const Line& line, double bodySize) {
    return line.isBold && line.fontSize >= smallHeadingScale * bodySize && sectionLabel(line.text);
}

bool containsRelation(std::u16string_view text) {
    return text.find_first_of(u"=≤≥≠≈≡∝→⇒") != std::u16string_view::npos;
}

}  // namespace

namespace {

void addFontNameTotals(const std::vector<Line>& lines, std::map<std::string, std::int64_t>& totals) {
    for (const auto& line : lines) {
        if (line.fontName.empty()) continue;
        totals[line.fontName] += std::max<std::int64_t>(1, std::int64_t(characterRanges(line.text).size()));
    }
}

}  // namespace

std::string bodyFontName(const std::vector<Line>& lines) {
    std::map<std::string, std::int64_t> totals;
    addFontNameTotals(lines, totals);
    return modeName(totals).value_or(std::string());
}

std::string bodyFontName(const std::vector<std::vector<Line>>& pages) {
    std::map<std::string, std::int64_t> totals;
    for (const auto& lines : pages) addFontNameTotals(lines, totals);
    return modeName(totals).value_or(std::string());
}

LineRole classifyLineRole(const Line& line, const std::string& bodyFontName, bool allowBand, double bodySize) {
    const std::u16string& text = line.text;
    std::size_t characters = characterRanges(text).size();
    bool inBand = isInTopBand(line, marginBandFraction) || isInBottomBand(line, marginBandFraction);
    if (allowBand && inBand && line.fontSize <= bodySize && characters <= 80) return LineRole::headerFooter;
    if (isPageNumberLine(line)) return LineRole::headerFooter;
    if (isCaptionLine(text)) return LineRole::caption;
    if (tocLeaderPattern().hasMatch(text)) return LineRole::paragraph;
    if (line.equationCluster) return LineRole::equation;
    if (line.fontSize < headingScale * bodySize && isEquationLine(line)) return LineRole::equation;
    if (line.fontSize < bodySize && !isSmallLabelledHeading(line, bodySize)) return LineRole::paragraph;

    bool strong = line.fontSize >= headingScale * bodySize || line.isBold;
    bool numbered = sectionNumberDepth(text).has_value();
    bool gothicContrast = line.fontSize < headingScale * bodySize && containsCJKText(text) &&
                          isMinchoFontName(bodyFontName) && isGothicFontName(line.fontName);
    if (gothicContrast) {
        if (!line.isBold && !numbered && startsWithFigureOrTableMark(text)) return LineRole::paragraph;
    } else if (!strong && !numbered) {
        return LineRole::paragraph;
    }
    return characters >= 141 ? LineRole::paragraph : LineRole::heading;
}

// A bare section number followed by the words read as its tail on the same row (see the page classification) is
// classified as the one line they make.
bool isNumberBesideWords(const Line& number, const Line& words) {
    return words.followsSectionNumber && !words.equationCluster && words.pageIndex == number.pageIndex &&
           isBareSectionNumber(number.text) && number.baseline && words.baseline &&
           std::abs(*number.baseline - *words.baseline) <= 0.1 * number.fontSize && words.left() > number.right();
}

bool readsAsNumberedHeading(const Line& number, const Line& words, const std::string& bodyFontName, bool allowBand,
                            double bodySize) {
    if (!isNumberBesideWords(number, words)) return false;
    Line joined = words;
    joined.text = trimmingWhitespace(number.text) + u" " + words.text;
    joined.quad.topLeft.x = number.left();
    joined.isBold = number.isBold && words.isBold;
    return classifyLineRole(joined, bodyFontName, allowBand, bodySize) == LineRole::heading;
}

bool isEquationLine(const Line& line) {
    std::u16string_view text = line.text;
    auto characters = characterRanges(text);
    if (characters.size() > 240 || line.isInlineTail) return false;
    auto pieces = whitespaceSeparatedTokens(text);
    if (pieces.size() >= 3 && std::all_of(pieces.begin(), pieces.end(), [](std::u16string_view piece) {
            return nameValuePattern().hasMatch(piece);
        }))
        return false;

    auto trailing = trailingEquationNumberRange(text);
    bool numberEnd = trailing && trailing->end() == text.size();
    bool wide = false;
    if (equationNumberRange(line)) {
        wide = line.columnWidth <= 0 ||
               line.right() >= (line.left() - line.columnIndent) + 0.88 * line.columnWidth ||
               (line.columnIndent <= 3 && numberEnd);
    }
    bool mathEvidence = hasMathMaterial(line);

    std::int64_t n = 0, m = 0;
    for (const auto& range : characters) {
        auto character = text.substr(range.location, range.length);
        if (isWhitespaceCharacter(character)) continue;
        ++n;
        if (isMathCharacter(character)) ++m;
    }
    if (n < 1) return false;
    double ratio = double(m) / double(n);
    std::int64_t words = lineWordCount(line);
    double fontShare = line.mathFontRatio;
    double share = std::max(fontShare, mathUnitFraction(line));

    if (wide && (m > 0 || numberEnd || mathEvidence) && wordsBeforeMath(text) <= 2) {
        if (share >= 0.2 || ratio >= 0.08) return true;
        if (words >= 2) return false;
        return pieces.size() < 9;
    }
    if (fontShare >= 0.5 && words < 3) return true;
    if (containsRelation(text))
        return line.columnIndent >= 12 && ratio >= 0.25 && n >= 6 && words == 0 && mathEvidence;
    return false;
}

double mathUnitFraction(const Line& line) {
    std::int64_t sized = 0, math = 0;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        ++sized;
        if (unit.face == FaceClass::mathRoman || unit.face == FaceClass::math) ++math;
    }
    return sized == 0 ? 0 : double(math) / double(sized);
}

bool isMinchoFontName(std::string_view name) {
    return containsAny(name, {"mincho", "hiramin", "ryumin", "kozmin", "yumin", "sourcehanserif", "notoserifcjk",
                              "midashimin"});
}

bool isGothicFontName(std::string_view name) {
    return containsAny(name, {"gothic", "hiraginosans", "hirakaku", "yugo", "meiryo", "osaka", "shingo", "midashigo",
                              "genshin", "sourcehansans", "notosanscjk", "udkakugo"});
}

}  // namespace quillar::DocumentStructureEstimator
