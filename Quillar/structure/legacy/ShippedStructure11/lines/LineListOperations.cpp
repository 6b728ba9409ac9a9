#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"

#include <cmath>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LegacyStableSort.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

double centreX(const Line& line) { return (line.left() + line.right()) / 2; }
double centreY(const Line& line) { return (line.top() + line.bottom()) / 2; }

}  // namespace

std::vector<Line> removeLinesAtIndexes(const std::vector<Line>& lines, const std::set<std::size_t>& indexes) {
    if (indexes.empty()) return lines;
    std::vector<Line> kept;
    kept.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!indexes.contains(i)) kept.push_back(lines[i]);
    return kept;
}

std::vector<std::vector<Line>> removeLinesPerPage(const std::vector<std::vector<Line>>& pages,
                                                  const std::vector<std::set<std::size_t>>& indexes) {
    std::vector<std::vector<Line>> out;
    const std::size_t count = std::min(pages.size(), indexes.size());
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) out.push_back(removeLinesAtIndexes(pages[k], indexes[k]));
    return out;
}

bool containsPrivateUseOrReplacement(std::u16string_view text) {
    for (char32_t c : scalars(text))
        if (c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF)) return true;
    return false;
}

void sortLinesTopDown(std::vector<Line>& lines) {
    legacyStableSort(lines, [](const Line& a, const Line& b) { return a.top() > b.top(); });
}

void sortLinesLeftToRight(std::vector<Line>& lines) {
    legacyStableSort(lines, [](const Line& a, const Line& b) { return a.left() < b.left(); });
}

void sortSpansByOffset(std::vector<DocumentInlineMathSpan>& spans) {
    legacyStableSort(spans, [](const DocumentInlineMathSpan& a, const DocumentInlineMathSpan& b) {
        return a.blockTextOffset < b.blockTextOffset;
    });
}

void sortLinesByColumn(std::vector<Line>& lines) {
    legacyStableSort(lines, [](const Line& a, const Line& b) {
        if (std::abs(a.left() - b.left()) > 2) return a.left() < b.left();
        return a.top() > b.top();
    });
}

void appendColumns(std::vector<Line>& pending, std::vector<Line>& output, bool rightFirst, double splitX) {
    if (pending.empty()) return;
    std::vector<Line> left, right;
    for (auto& line : pending) (centreX(line) < splitX ? left : right).push_back(std::move(line));
    sortLinesTopDown(left);
    sortLinesTopDown(right);
    auto& first = rightFirst ? right : left;
    auto& second = rightFirst ? left : right;
    output.insert(output.end(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
    output.insert(output.end(), std::make_move_iterator(second.begin()), std::make_move_iterator(second.end()));
    pending.clear();
}

bool isWithinNeighbourBand(std::size_t i, const std::vector<Line>& anchors, const std::vector<std::size_t>& candidates,
                           const std::vector<Line>& lines) {
    const Line& line = lines[i];
    const double x = line.left(), c = centreY(line);
    for (const auto& anchor : anchors) {
        if (c <= anchor.top() && c >= anchor.top() - 1.3 * anchor.fontSize) return true;
        if (c >= anchor.bottom() && c <= anchor.bottom() + 0.8 * anchor.fontSize) return true;
    }
    for (std::size_t j : candidates) {
        if (j == i || j >= lines.size()) continue;
        if (x > lines[j].left() && lines[j].bottom() <= c && c <= lines[j].top()) return true;
    }
    return false;
}

bool higherLineFirst(std::size_t i, std::size_t j, const std::vector<Line>& lines) {
    return lines[j].top() < lines[i].top();
}

double lineColumnEdge(std::size_t i, const std::vector<Line>& lines, const std::vector<double>& edges) {
    const double left = lines[i].left();
    if (edges.empty()) return left;  // callers always pass edges; never read past an empty list
    for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge)
        if (*edge <= left + 3) return *edge;
    return edges.front();
}

std::pair<std::int64_t, DocumentOutlineNode> headingEntryLevel(const HeadingEntry& entry,
                                                               const std::map<double, std::int64_t>& levelsBySize) {
    if (entry.numberingLevel) return {*entry.numberingLevel, entry.node};
    auto found = levelsBySize.find(entry.fontSize);
    return {found == levelsBySize.end() ? 0 : found->second, entry.node};
}

void closeOutlineLevels(std::size_t depth, std::vector<DocumentOutlineNode>& stack,
                        std::vector<DocumentOutlineNode>& roots) {
    while (stack.size() > depth) {
        DocumentOutlineNode node = std::move(stack.back());
        stack.pop_back();
        if (stack.empty())
            roots.push_back(std::move(node));
        else
            stack.back().children.push_back(std::move(node));
    }
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
