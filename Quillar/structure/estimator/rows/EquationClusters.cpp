#include "Quillar/structure/estimator/rows/EquationClusters.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

double middleOf(const Line& line) { return (line.top() + line.bottom()) / 2; }

bool isNumberedMember(const Line& line, const EquationColumn& column) {
    return line.right() >= column.right() - 0.12 * column.width && equationNumberRange(line).has_value();
}

struct MathShare {
    std::int64_t characters = 0;  // n: characters that are not white space
    std::int64_t math = 0;        // m: math symbols and unmapped glyphs among them
};

MathShare mathShareOf(std::u16string_view text) {
    MathShare share;
    for (const auto& range : characterRanges(text)) {
        auto character = text.substr(range.location, range.length);
        if (isWhitespaceCharacter(character)) continue;
        ++share.characters;
        if (mathSymbols().contains(character) || containsUnmappedGlyph(character)) ++share.math;
    }
    return share;
}

bool hasRelation(std::u16string_view text) {
    static constexpr std::u16string_view relations = u"=≤≥≠≈≡∝→⇒←";
    return text.find_first_of(relations) != std::u16string_view::npos;
}

// Mostly glyphs of math fonts, at least one in the italic math face, a relation, and no line with words.
bool isSetInMathFonts(const std::vector<std::size_t>& members, const std::vector<Line>& lines, bool relation) {
    std::int64_t sized = 0, mathItalic = 0, mathAny = 0;
    for (auto index : members) {
        if (lineWordCount(lines[index]) >= 2) return false;
        for (const auto& unit : lines[index].units) {
            if (!(unit.size > 0)) continue;
            ++sized;
            if (unit.face == FaceClass::math) ++mathItalic;
            if (unit.face == FaceClass::math || unit.face == FaceClass::mathRoman) ++mathAny;
        }
    }
    return sized >= 1 && mathItalic >= 1 && relation && 2 * mathAny >= sized;
}

void commitAccepted(const std::vector<std::size_t>& members, std::vector<Line>& lines, std::int64_t& counter,
                    const EquationClusterNeighbours& neighbours) {
    std::int64_t id = ++counter;
    std::size_t widest = members.front();
    double leftmost = lines[widest].left();
    for (auto index : members) {
        lines[index].equationCluster = id;
        const Line& member = lines[index];
        if (member.right() - member.left() > lines[widest].right() - lines[widest].left()) widest = index;
        leftmost = std::min(leftmost, member.left());
    }
    double mid = middleOf(lines[widest]);
    double widestSize = lines[widest].fontSize;

    auto sharesMemberBaseline = [&](const Line& line) {
        if (!line.baseline) return false;
        return std::any_of(members.begin(), members.end(), [&](std::size_t m) {
            return lines[m].baseline && std::abs(*lines[m].baseline - *line.baseline) <= 0.3 * line.fontSize;
        });
    };
    for (const auto* list : {&neighbours.sideLines, &neighbours.labelLines}) {
        for (auto index : *list) {
            if (index >= lines.size() || lines[index].equationCluster) continue;
            Line& line = lines[index];
            if (sharesMemberBaseline(line) || std::abs(middleOf(line) - mid) <= 1.2 * line.fontSize)
                line.equationCluster = id;
        }
    }
    for (auto index : neighbours.tailCandidates) {
        if (index >= lines.size()) continue;
        Line& line = lines[index];
        if (!line.isInlineTail || line.stackedRow || line.ownerRow || line.equationCluster) continue;
        if (line.left() < leftmost || !(std::abs(middleOf(line) - mid) <= 1.5 * widestSize)) continue;
        if (lineWordCount(line) != 0) continue;
        line.equationCluster = id;
        line.isInlineTail = false;
    }
}

}  // namespace

double lowestInk(const Line& line) {
    double lowest = line.bottom();
    if (line.baseline && line.fontSize > 0 && lowest <= *line.baseline - line.fontSize)
        lowest = *line.baseline - line.fontSize;
    for (const auto& glyph : line.droppedGlyphs) {
        double k = glyph.above < glyph.below ? std::min(glyph.below, 1.0) : std::min(glyph.below, 0.3);
        lowest = std::min(lowest, glyph.middle.y - glyph.size * k);
    }
    return lowest;
}

bool isEquationCluster(const std::vector<std::size_t>& members, const std::vector<Line>& lines,
                       const EquationColumn& column) {
    if (members.empty()) return false;
    std::u16string joined;
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (i > 0) joined += u' ';
        joined += lines[members[i]].text;
    }
    if (isKeyValueLine(joined)) return false;

    bool noMath = std::none_of(members.begin(), members.end(), [&](auto i) { return hasMathMaterial(lines[i]); });
    MathShare share = mathShareOf(joined);
    bool numbered = std::any_of(members.begin(), members.end(), [&](auto i) { return isNumberedMember(lines[i], column); });
    if (numbered) {
        if (!(noMath && share.math < 1)) return true;
        auto label = trailingEquationNumberRange(joined);
        if (members.size() == 1 && label && label->location == 0 && label->end() == joined.size()) return true;
    }
    if (share.characters < 6) return false;

    double ratio = double(share.math) / double(share.characters);
    double fontRatio = 0;
    std::int64_t words = 0;
    for (auto index : members) {
        fontRatio += lines[index].mathFontRatio;
        words += lineWordCount(lines[index]);
    }
    fontRatio /= double(members.size());
    bool relation = hasRelation(joined);
    if ((!noMath && ratio >= 0.12 && relation && words < 2) || fontRatio >= 0.5) return true;
    return isSetInMathFonts(members, lines, relation);
}

void commitWholeCluster(const std::vector<std::size_t>& members, std::vector<Line>& lines, std::int64_t& counter,
                        const EquationClusterNeighbours& neighbours, const EquationColumn& column) {
    if (isEquationCluster(members, lines, column)) commitAccepted(members, lines, counter, neighbours);
}

void commitEquationCluster(OpenEquationCluster& cluster, std::vector<Line>& lines, std::int64_t& counter,
                           const EquationClusterNeighbours& neighbours, const EquationColumn& column) {
    std::vector<std::size_t> members;
    for (auto index : cluster.members)
        if (index < lines.size()) members.push_back(index);
    cluster = OpenEquationCluster{};
    if (members.empty()) return;

    std::vector<std::size_t> numbered;
    for (auto index : members)
        if (isNumberedMember(lines[index], column)) numbered.push_back(index);
    if (numbered.size() < 2) {
        commitWholeCluster(members, lines, counter, neighbours, column);
        return;
    }
    std::vector<std::vector<std::size_t>> groups(numbered.size());
    for (auto index : members) {
        double middle = middleOf(lines[index]);
        std::size_t nearest = 0;
        for (std::size_t n = 1; n < numbered.size(); ++n)
            if (std::abs(middleOf(lines[numbered[n]]) - middle) < std::abs(middleOf(lines[numbered[nearest]]) - middle))
                nearest = n;
        groups[nearest].push_back(index);
    }
    for (const auto& group : groups)
        if (isEquationCluster(group, lines, column)) commitAccepted(group, lines, counter, neighbours);
}

}  // namespace quillar::DocumentStructureEstimator
