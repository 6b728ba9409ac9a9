#include "Quillar/structure/estimator/records/MathSymbols.h"

#include <unicode/uchar.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

std::set<char16_t> unitSet(std::u16string_view units) { return {units.begin(), units.end()}; }

bool inside(std::u16string_view text, std::int64_t index) { return index >= 0 && index < std::int64_t(text.size()); }

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool isASCIIDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool isOpener(char16_t unit) { return unit == u'(' || unit == u'[' || unit == u'{'; }
bool isCloser(char16_t unit) { return unit == u')' || unit == u']' || unit == u'}'; }

std::u16string lowercasedASCIIAndBeyond(std::u16string_view word) { return utf16(lowercased(utf8(word))); }

}  // namespace

const std::set<char16_t>& negatableRelations() {
    static const std::set<char16_t> set = unitSet(u"=∈<>≤≥≡∼≈⊂⊆⊃⊇∋≃≅∣∥");
    return set;
}

const std::set<char16_t>& mathOperatorUnits() {
    static const std::set<char16_t> set = unitSet(u"×÷∑∏∫√∂∇≤≥≠≈≡∝∈∉∀∃∞→←↔⇒⇔⊂⊆⊃⊇∪∩∧∨¬±∓∗∥⟨⟩⌊⌋⌈⌉−");
    return set;
}

const GraphemeSet& mathTextCharacters() {
    static const GraphemeSet set = graphemeSet(u"0123456789()[]{}+-=*/^_|.,:;<>!'′″ \u00A0");
    return set;
}

const GraphemeSet& nonLetterMathSymbols() {
    static const GraphemeSet set = [] {
        GraphemeSet symbols;
        for (const auto& symbol : mathSymbols()) {
            if (!isLetterCharacter(symbol)) symbols.insert(symbol);
        }
        return symbols;
    }();
    return set;
}

const std::set<std::u16string, std::less<>>& mathFunctionNames() {
    static const std::set<std::u16string, std::less<>> names{
        u"min",  u"max",     u"log",    u"lim",    u"sin", u"cos", u"tan",  u"exp",  u"det",    u"arg",
        u"sup",  u"inf",     u"dim",    u"mod",    u"gcd", u"deg", u"ker",  u"sgn",  u"var",    u"ln",
        u"tr",   u"rank",    u"diag",   u"softmax", u"argmax", u"argmin", u"lg", u"cot", u"sec", u"csc",
        u"sinh", u"cosh",    u"tanh",   u"lcm",    u"liminf", u"limsup", u"pr", u"e"};
    return names;
}

bool areMathFunctionNames(const std::vector<std::u16string>& words) {
    for (const auto& word : words) {
        if (!mathFunctionNames().contains(lowercasedASCIIAndBeyond(word))) return false;
    }
    return true;
}

std::optional<std::u16string> unitText(std::u16string_view text, std::int64_t index) {
    if (!inside(text, index) || isSurrogate(text[std::size_t(index)])) return std::nullopt;
    return std::u16string(1, text[std::size_t(index)]);
}

std::optional<std::u16string> unitTextWithReplacements(
    std::u16string_view text, std::int64_t index, const std::map<std::int64_t, std::u16string>& replacements) {
    if (!inside(text, index) || isSurrogate(text[std::size_t(index)])) return std::nullopt;
    if (auto found = replacements.find(index); found != replacements.end()) return found->second;
    return std::u16string(1, text[std::size_t(index)]);
}

bool isSpaceUnit(std::u16string_view text, std::int64_t index) {
    if (!inside(text, index)) return false;
    char16_t unit = text[std::size_t(index)];
    return !isSurrogate(unit) && isWhitespaceScalar(unit);
}

bool isWesternLetterUnit(std::u16string_view text, std::int64_t index) {
    if (!inside(text, index)) return false;
    char16_t unit = text[std::size_t(index)];
    return unit < 0x0530 && u_isUAlphabetic(UChar32(unit));
}

bool isDecimalSeparator(std::u16string_view text, std::int64_t index) {
    if (!inside(text, index) || index == 0 || index + 1 >= std::int64_t(text.size())) return false;
    char16_t unit = text[std::size_t(index)];
    return (unit == u'.' || unit == u',') && isASCIIDigit(text[std::size_t(index - 1)]) &&
           isASCIIDigit(text[std::size_t(index + 1)]);
}

bool isUprightMathUnit(std::u16string_view text, std::int64_t index, const std::vector<FaceClass>& faces) {
    auto faceAt = [&](std::int64_t i) {
        return i >= 0 && i < std::int64_t(faces.size()) ? faces[std::size_t(i)] : FaceClass::unknown;
    };
    FaceClass face = faceAt(index);
    if (face == FaceClass::mathRoman) return true;
    return face == FaceClass::math && isDecimalSeparator(text, index) &&
           (faceAt(index - 1) == FaceClass::mathRoman || faceAt(index + 1) == FaceClass::mathRoman);
}

std::int64_t countItalicLetters(std::u16string_view text, std::int64_t start, std::int64_t step, std::int64_t lower,
                                std::int64_t upper, const std::vector<FaceClass>& faces, const std::vector<bool>& taken) {
    std::int64_t count = 0;
    for (std::int64_t i = start; i >= lower && i < upper; i += step) {
        bool italic = i < std::int64_t(faces.size()) && faces[std::size_t(i)] == FaceClass::italic;
        bool isTaken = i < std::int64_t(taken.size()) && taken[std::size_t(i)];
        if (!italic || isTaken || !isWesternLetterUnit(text, i)) break;
        ++count;
    }
    return count;
}

BracketBalance bracketBalance(std::u16string_view text, std::int64_t first, std::int64_t last) {
    BracketBalance balance;
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= last && i < std::int64_t(text.size()); ++i) {
        char16_t unit = text[std::size_t(i)];
        if (isOpener(unit)) {
            ++balance.open;
        } else if (isCloser(unit)) {
            if (balance.open > 0) {
                --balance.open;
            } else {
                ++balance.unmatched;
            }
        }
    }
    return balance;
}

bool isBracketPair(std::u16string_view text, std::int64_t opener, std::int64_t closer) {
    if (!inside(text, opener) || !inside(text, closer)) return false;
    char16_t a = text[std::size_t(opener)], b = text[std::size_t(closer)];
    return (a == u'(' && b == u')') || (a == u'[' && b == u']') || (a == u'{' && b == u'}');
}

bool isBlankBefore(std::u16string_view text, std::int64_t count) { return isBlankBetween(text, -1, count); }

bool isBlankBetween(std::u16string_view text, std::int64_t after, std::int64_t end) {
    for (std::int64_t i = std::max<std::int64_t>(after + 1, 0); i < end && i < std::int64_t(text.size()); ++i) {
        if (!isSpaceUnit(text, i)) return false;
    }
    return true;
}

std::int64_t offsetAfterReplacements(std::int64_t offset, const std::vector<TextReplacement>& replacements) {
    std::int64_t moved = offset;
    for (const auto& replacement : replacements) {
        if (replacement.location + replacement.length <= offset) {
            moved += std::int64_t(replacement.text.size()) - replacement.length;
        }
    }
    return moved;
}

std::int64_t lengthChangeOfReplacements(std::int64_t location, std::int64_t length,
                                        const std::vector<TextReplacement>& replacements) {
    std::int64_t change = 0;
    for (const auto& replacement : replacements) {
        bool overlaps = replacement.location + replacement.length > location && replacement.location < location + length;
        if (overlaps) change += std::int64_t(replacement.text.size()) - replacement.length;
    }
    return change;
}

}  // namespace quillar::DocumentStructureEstimator
