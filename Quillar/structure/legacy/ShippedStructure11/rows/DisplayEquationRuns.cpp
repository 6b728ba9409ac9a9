#include "Quillar/structure/legacy/ShippedStructure11/rows/DisplayEquationRuns.h"

#include <cmath>
#include <limits>
#include <string>

#include "Quillar/citations/WhitespaceSeparatedWords.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

constexpr std::u16string_view runRelations = u"=≤≥≠≈≡∝→⇒←";

bool isSettingsList(std::u16string_view text) {
    auto tokens = whitespaceSeparatedWords(text);
    if (tokens.size() < 3) return false;
    for (const auto& token : tokens)
        if (!assignmentTokenPattern().hasMatch(token)) return false;
    return true;
}

// The line reaches within 12 % of the column's width of its right limit and ends in an equation number.
bool isNumberedNearRightLimit(const Line& line, double right, double width) {
    return line.right() >= right - 0.12 * width && equationNumberPattern().hasMatch(utf16(line.text));
}

bool containsRunRelation(std::u16string_view text) {
    for (const auto& range : graphemeRanges(text)) {
        auto character = text.substr(range.location, range.length);
        if (character.size() == 1 && runRelations.find(character[0]) != std::u16string_view::npos) return true;
    }
    return false;
}

std::u16string joinedWithSpaces(const std::vector<Line>& lines) {
    std::u16string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += u' ';
        joined += utf16(lines[i].text);
    }
    return joined;
}

std::vector<Line> linesAt(const std::vector<std::size_t>& indices, const std::vector<Line>& lines) {
    std::vector<Line> picked;
    picked.reserve(indices.size());
    for (auto i : indices) picked.push_back(lines[i]);
    return picked;
}

}  // namespace

bool isDisplayEquationRun(const std::vector<Line>& runLines, double right, double width) {
    const std::u16string joined = joinedWithSpaces(runLines);
    if (isSettingsList(joined)) return false;
    for (const auto& line : runLines)
        if (isNumberedNearRightLimit(line, right, width)) return true;

    std::int64_t nonBlank = 0, symbols = 0;
    for (const auto& range : graphemeRanges(joined)) {
        auto character = std::u16string_view(joined).substr(range.location, range.length);
        if (isWhitespaceCharacter(character)) continue;
        ++nonBlank;
        if (isMathSymbolCharacter(character)) ++symbols;
    }
    if (nonBlank < 6) return false;

    double ratioSum = 0;
    for (const auto& line : runLines) ratioSum += line.mathFontRatio;
    const double meanMathRatio = ratioSum / double(runLines.size());
    if (containsRunRelation(joined) && double(symbols) / double(nonBlank) >= 0.12 && wordCount(joined) < 2)
        return true;
    return meanMathRatio >= 0.5;
}

void commitEquationRun(const std::vector<std::size_t>& run, std::vector<Line>& lines, std::int64_t& counter,
                       const EquationColumn& column) {
    if (run.empty() || !isDisplayEquationRun(linesAt(run, lines), column.right, column.width)) return;
    const std::int64_t cluster = ++counter;
    for (auto i : run) lines[i].equationCluster = cluster;

    std::size_t anchor = run.front();
    for (auto i : run)
        if (lineWidth(lines[i]) > lineWidth(lines[anchor])) anchor = i;
    const double mid = middleY(lines[anchor]);
    const double anchorSize = lines[anchor].fontSize;

    for (auto i : column.sameRowCandidates) {
        Line& line = lines[i];
        if (!line.equationCluster && std::abs(middleY(line) - mid) <= 1.2 * line.fontSize)
            line.equationCluster = cluster;
    }

    double left = std::numeric_limits<double>::infinity();
    for (auto i : run) left = std::min(left, lines[i].left());
    for (auto i : column.tailCandidates) {
        Line& line = lines[i];
        if (!line.isInlineTail || line.equationCluster || !(line.left() >= left)) continue;
        if (std::abs(middleY(line) - mid) <= 1.5 * anchorSize && wordCount(utf16(line.text)) == 0) {
            line.equationCluster = cluster;
            line.isInlineTail = false;
        }
    }
}

void flushEquationRun(std::vector<std::size_t>& run, double& lastBottom, std::vector<Line>& lines,
                      std::int64_t& counter, const EquationColumn& column) {
    std::vector<std::size_t> anchors;
    for (auto i : run)
        if (isNumberedNearRightLimit(lines[i], column.right, column.width)) anchors.push_back(i);

    if (anchors.size() < 2) {
        commitEquationRun(run, lines, counter, column);
    } else {
        std::vector<std::vector<std::size_t>> groups(anchors.size());
        for (auto i : run) {
            std::size_t nearest = 0;
            double nearestDistance = std::abs(middleY(lines[i]) - middleY(lines[anchors[0]]));
            for (std::size_t a = 1; a < anchors.size(); ++a) {
                double distance = std::abs(middleY(lines[i]) - middleY(lines[anchors[a]]));
                if (distance < nearestDistance) nearest = a, nearestDistance = distance;
            }
            groups[nearest].push_back(i);
        }
        for (const auto& group : groups)
            if (!group.empty()) commitEquationRun(group, lines, counter, column);
    }
    run.clear();
    lastBottom = std::numeric_limits<double>::infinity();
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
