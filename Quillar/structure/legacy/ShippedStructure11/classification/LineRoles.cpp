#include "Quillar/structure/legacy/ShippedStructure11/classification/LineRoles.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <array>
#include <map>
#include <set>

#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

constexpr std::array<std::string_view, 12> cjkSansFragments{
    "gothic", "hiraginosans", "hirakaku", "yugo", "meiryo", "osaka",
    "shingo", "midashigo", "genshin", "sourcehansans", "notosanscjk", "udkakugo"};
constexpr std::array<std::string_view, 8> cjkSerifFragments{
    "mincho", "hiramin", "ryumin", "kozmin", "yumin", "sourcehanserif", "notoserifcjk", "midashimin"};
constexpr std::u16string_view figureMarks = u"図表写真";
constexpr std::u16string_view lineRelations = u"=≤≥≠≈≡∝→⇒";

template <std::size_t N>
bool containsAnyFragment(std::string_view fontName, const std::array<std::string_view, N>& fragments) {
    const std::string lower = lowercased(fontName);
    for (auto fragment : fragments)
        if (lower.find(fragment) != std::string::npos) return true;
    return false;
}

struct CharacterView {
    std::u16string text;
    std::vector<TextRange> characters;
    std::u16string_view at(std::size_t i) const {
        return std::u16string_view(text).substr(characters[i].location, characters[i].length);
    }
};

CharacterView characterView(const std::string& utf8Text) {
    CharacterView view{utf16(utf8Text), {}};
    view.characters = graphemeRanges(view.text);
    return view;
}

bool isSingleCharacterOf(std::u16string_view character, std::u16string_view set) {
    return character.size() == 1 && set.find(character[0]) != std::u16string_view::npos;
}

bool isPageNumberText(const CharacterView& view) {
    if (view.characters.size() > 4) return false;
    for (std::size_t i = 0; i < view.characters.size(); ++i)
        if (!isNumberCharacter(view.at(i))) return false;
    return true;
}

bool isSettingsList(const std::vector<std::u16string>& tokens) {
    if (tokens.size() < 3) return false;
    for (const auto& token : tokens)
        if (!assignmentTokenPattern().hasMatch(token)) return false;
    return true;
}

// Rule 8 onwards, for a line of at least body size.
LineRole headingOrParagraph(const Line& line, const CharacterView& view, const std::string& bodyFontName,
                            double bodySize) {
    const bool large = line.fontSize >= 1.15 * bodySize;
    const bool bold = line.isBold && !large;
    const bool numbered = headingNumberingDepth(view.text).has_value();
    const bool cjkSansCandidate = !large && containsKanaOrIdeograph(view.text) &&
                                  isCJKSerifFontName(bodyFontName) && isCJKSansFontName(line.fontName);
    if (cjkSansCandidate) {
        const bool opensWithFigureMark = !view.characters.empty() && isSingleCharacterOf(view.at(0), figureMarks);
        if (opensWithFigureMark && !bold && !numbered) return LineRole::paragraph;
    } else if (!large && !bold && !numbered) {
        return LineRole::paragraph;
    }
    return view.characters.size() > 140 ? LineRole::paragraph : LineRole::heading;
}

}  // namespace

LineRole classifyLine(const Line& line, const std::string& bodyFontName, double bodySize) {
    const double h = line.pageHeight, top = line.top(), bottom = line.bottom(), size = line.fontSize;
    const CharacterView view = characterView(line.text);
    const std::size_t n = view.characters.size();

    if ((top > h - 0.06 * h || bottom < 0.06 * h) && size <= bodySize && n < 81) return LineRole::headerFooter;
    if (isPageNumberText(view) && (top > 0.88 * h || bottom < 0.12 * h)) return LineRole::headerFooter;
    if (isCaptionStart(view.text)) return LineRole::caption;
    if (tocLeaderPattern().hasMatch(view.text)) return LineRole::paragraph;
    if (line.equationCluster) return LineRole::equation;
    if (size < 1.15 * bodySize && looksLikeDisplayEquation(line)) return LineRole::equation;
    if (size < bodySize) return LineRole::paragraph;
    return headingOrParagraph(line, view, bodyFontName, bodySize);
}

bool looksLikeDisplayEquation(const Line& line) {
    const CharacterView view = characterView(line.text);
    if (view.characters.size() > 240 || line.isInlineTail) return false;
    const auto tokens = whitespaceSeparatedWords(view.text);
    if (isSettingsList(tokens)) return false;
    const bool numbered = equationNumberPattern().hasMatch(view.text);

    std::int64_t nonBlank = 0, symbols = 0;
    bool hasRelation = false;
    for (std::size_t i = 0; i < view.characters.size(); ++i) {
        auto character = view.at(i);
        if (isWhitespaceCharacter(character)) continue;
        ++nonBlank;
        if (isMathSymbolCharacter(character)) ++symbols;
        if (isSingleCharacterOf(character, lineRelations)) hasRelation = true;
    }
    if (nonBlank == 0) return false;
    const double share = double(symbols) / double(nonBlank);
    const std::int64_t words = wordCount(view.text);
    const double mathRatio = line.mathFontRatio;

    if (numbered) {
        if (mathRatio >= 0.2 || share >= 0.08) return true;
        if (words > 1) return false;
        return tokens.size() < 9;
    }
    if (mathRatio >= 0.5 && words <= 2) return true;
    return hasRelation && line.columnIndent >= 12 && share >= 0.25 && nonBlank > 5 && words == 0;
}

bool isCJKSerifFontName(std::string_view fontName) { return containsAnyFragment(fontName, cjkSerifFragments); }

bool isCJKSansFontName(std::string_view fontName) { return containsAnyFragment(fontName, cjkSansFragments); }

std::string furnitureKey(std::string_view text) {
    const std::u16string units = utf16(text);
    std::u16string withoutDigits;
    for (std::size_t i = 0; i < units.size();) {
        const std::size_t start = i;
        UChar32 c;
        U16_NEXT(units.data(), i, units.size(), c);
        if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) withoutDigits.append(units, start, i - start);
    }
    const std::u16string upper = utf16(uppercased(utf8(withoutDigits)));
    std::u16string key;
    for (const auto& word : whitespaceSeparatedWords(upper)) {
        if (!key.empty()) key += u' ';
        key += word;
    }
    return utf8(key);
}

void markRepeatedFurniture(std::vector<LineRole>& roles, const std::vector<Line>& lines, std::int64_t pageCount) {
    if (pageCount < 3) return;
    std::map<std::size_t, std::string> keyOfLine;
    std::map<std::string, std::set<std::int64_t>> pagesOfKey;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        if (roles[i] != LineRole::heading) continue;
        std::string key = furnitureKey(lines[i].text);
        pagesOfKey[key].insert(lines[i].pageIndex);
        keyOfLine.emplace(i, std::move(key));
    }
    const std::int64_t threshold = std::max<std::int64_t>(3, (pageCount + 1) / 2);
    for (const auto& [i, key] : keyOfLine)
        if (std::int64_t(pagesOfKey[key].size()) >= threshold) roles[i] = LineRole::headerFooter;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
