#include "Quillar/structure/estimator/rows/DisplayEquations.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

double middleOf(const Line& line) { return (line.top() + line.bottom()) / 2; }

std::optional<std::u16string_view> lastCharacter(std::u16string_view text) {
    auto ranges = characterRanges(text);
    if (ranges.empty()) return std::nullopt;
    return text.substr(ranges.back().location, ranges.back().length);
}

bool endsOpen(const Line& line) {
    auto last = lastCharacter(line.text);
    return last && !terminalPunctuation().contains(*last);
}

bool isLetterAt(std::u16string_view text, std::size_t position) {
    char16_t unit = text[position];
    if (isHighSurrogate(unit) || isLowSurrogate(unit)) return false;
    return isLetterCharacter(text.substr(position, 1));
}

// A label whose "(" follows a letter, a closing bracket or quote, or a single letter and a space belongs to what
// stands before it (f(3), x_i (2)), not to the equation.
bool isAttachedLabel(std::u16string_view text, std::size_t open) {
    if (open == 0) return false;
    std::size_t before = open - 1;
    if (isLetterAt(text, before)) return true;
    static constexpr std::u16string_view closers = u"')]}’′″‴";
    if (closers.find(text[before]) != std::u16string_view::npos) return true;
    if (!isWhitespaceCharacter(text.substr(before, 1)) || before == 0) return false;
    std::size_t letter = before - 1;
    return isLetterAt(text, letter) && (letter == 0 || !isLetterAt(text, letter - 1));
}

std::optional<TextRange> resolvedLabel(std::u16string_view text, const Regex::Match& candidate) {
    auto label = candidate.group(1);
    if (!label) return std::nullopt;
    for (const auto& match : equationLabelAnywherePattern().matches(text)) {
        if (isAttachedLabel(text, match.range.location)) continue;
        if (match.group(1) != label) return std::nullopt;
    }
    std::size_t open = text.rfind(u'(', label->location);
    if (open == std::u16string_view::npos) return std::nullopt;
    return TextRange{open, candidate.range.end() - open};
}

// A label glued to the text before it, but set a font size apart from the last glyph before it.
std::optional<Regex::Match> gappedLabel(const Line& line) {
    if (!line.unitsLineUp() || !(line.fontSize > 0)) return std::nullopt;
    auto match = trailingEquationLabelPattern().firstMatch(line.text);
    if (!match || match->range.location < 1) return std::nullopt;
    std::size_t p = match->range.location;
    const UnitGeometry& unit = line.units[p];
    if (!(unit.size > 0)) return std::nullopt;
    for (std::size_t i = p; i-- > 0;) {
        if (!(line.units[i].size > 0)) continue;
        if (unit.x0 - line.units[i].x1 >= line.fontSize) return match;
        return std::nullopt;
    }
    return std::nullopt;
}

bool betweenMargins(const Line& line, double margin) {
    return heightOnPage(line, line.top()) < line.pageHeight - margin && heightOnPage(line, line.bottom()) > margin;
}

// Steps shared by both equation tests and by the neighbours of a middle line.
bool isIndentedAndNarrow(const Line& line, const EquationColumn& column) {
    return line.left() - column.left >= 1.5 * column.bodySize && line.right() - line.left() <= 0.9 * column.width;
}

bool isOutsideHeadingsAndAlgorithms(const Line& line, const EquationColumn& column) {
    if (isCaptionLine(line.text) || sectionNumberDepth(line.text)) return false;
    double middle = middleOf(line);
    return std::none_of(column.algorithmSpans.begin(), column.algorithmSpans.end(),
                        [&](const VerticalSpan& span) { return span.contains(middle); });
}

bool isNumberedAtRight(const Line& line, const EquationColumn& column) {
    return line.right() >= column.left + 0.88 * column.width && equationNumberRange(line).has_value();
}

bool readsAsEquation(const Line& line, const EquationColumn& column) {
    if (isNumberedAtRight(line, column)) return wordsBeforeMath(line.text) < 3;
    std::int64_t words = lineWordCount(line);
    if (words < 2) return true;
    return words == 2 && hasMathMaterial(line) && endsOpen(line);
}

bool passesPlacement(const Line& line, const EquationColumn& column) {
    return !line.stackedRow && betweenMargins(line, column.margin) && !isPageNumberLine(line) &&
           isIndentedAndNarrow(line, column) && isOutsideHeadingsAndAlgorithms(line, column);
}

bool isAllASCIILetters(std::u16string_view token) {
    return std::all_of(token.begin(), token.end(),
                       [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

// The row of a middle line reads as mathematics: it stays clear of the column's right edge, does not open a
// sentence and does not end with an ordinary word.
bool rowReadsAsMathematics(std::size_t index, const std::vector<std::size_t>& columnLines,
                           const std::vector<Line>& lines, const EquationColumn& column) {
    const Line& line = lines[index];
    double right = line.right();
    std::vector<std::u16string_view> tokens = whitespaceSeparatedTokens(line.text);
    for (auto other : columnLines) {
        if (other == index || other >= lines.size()) continue;
        const Line& piece = lines[other];
        double middle = middleOf(piece);
        if (!(piece.left() > line.left()) || middle < line.bottom() || middle > line.top()) continue;
        right = std::max(right, piece.right());
        auto more = whitespaceSeparatedTokens(piece.text);
        tokens.insert(tokens.end(), more.begin(), more.end());
    }
    if (!(right < column.right() - 0.3 * column.bodySize) || tokens.empty()) return false;
    auto first = tokens.front();
    auto firstCharacter = characterRanges(first).front();
    if (proseWordCount(first) >= 1 && isUppercaseCharacter(first.substr(0, firstCharacter.length))) return false;
    auto last = tokens.back();
    return !(characterRanges(last).size() >= 2 && isAllASCIILetters(last));
}

}  // namespace

bool isPageNumberLine(const Line& line) {
    auto characters = characterRanges(line.text);
    if (characters.size() > 4) return false;
    for (const auto& range : characters)
        if (!isNumberCharacter(std::u16string_view(line.text).substr(range.location, range.length))) return false;
    return isInBottomBand(line, 0.12) || isInTopBand(line, 0.12);
}

bool hasMathMaterial(const Line& line) {
    for (const auto& unit : line.units)
        if (unit.face == FaceClass::math) return true;
    std::u16string_view text = line.text;
    for (const auto& range : characterRanges(text)) {
        auto character = text.substr(range.location, range.length);
        if (containsNonASCII(character) && mathSymbols().contains(character)) return true;
    }
    if (containsUnmappedGlyph(text)) return true;
    return (line.scriptRuns && !line.scriptRuns->empty()) || !line.droppedGlyphs.empty();
}

std::optional<TextRange> trailingEquationNumberRange(std::u16string_view text) {
    auto candidate = equationLabelPattern().firstMatch(text);
    if (!candidate) return std::nullopt;
    return resolvedLabel(text, *candidate);
}

std::optional<TextRange> equationNumberRange(const Line& line) {
    if (auto range = trailingEquationNumberRange(line.text)) return range;
    if (auto candidate = gappedLabel(line)) return resolvedLabel(line.text, *candidate);
    return std::nullopt;
}

bool isDisplayEquationLine(const Line& line, const EquationColumn& column) {
    return passesPlacement(line, column) && readsAsEquation(line, column);
}

bool isDisplayEquationMiddleLine(std::size_t index, const std::vector<std::size_t>& columnLines,
                                 const std::vector<Line>& lines, const EquationColumn& column) {
    if (index >= lines.size()) return false;
    const Line& line = lines[index];
    if (line.isInlineTail || !passesPlacement(line, column)) return false;
    if (lineWordCount(line) != 3 || !hasMathMaterial(line) || !endsOpen(line)) return false;
    if (!rowReadsAsMathematics(index, columnLines, lines, column)) return false;

    bool upper = false, numberedLower = false;
    double middle = middleOf(line);
    for (auto other : columnLines) {
        if (other == index || other >= lines.size()) continue;
        const Line& neighbour = lines[other];
        double neighbourMiddle = middleOf(neighbour);
        if (neighbour.isInlineTail || neighbourMiddle == middle || lineWordCount(neighbour) > 1) continue;
        if (!passesPlacement(neighbour, column) || !readsAsEquation(neighbour, column)) continue;
        if (neighbourMiddle > middle && neighbour.bottom() - line.top() <= 2.2 * column.bodySize) upper = true;
        if (neighbourMiddle < middle && line.bottom() - neighbour.top() <= 2.2 * column.bodySize &&
            isNumberedAtRight(neighbour, column))
            numberedLower = true;
        if (upper && numberedLower) return true;
    }
    return false;
}

}  // namespace quillar::DocumentStructureEstimator
