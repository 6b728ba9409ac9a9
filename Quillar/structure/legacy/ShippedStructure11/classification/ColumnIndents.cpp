#include "Quillar/structure/legacy/ShippedStructure11/classification/ColumnIndents.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/legacy/ShippedStructure11/rows/DisplayEquationRuns.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LegacyStableSort.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

struct PageSpan {
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double span() const { return maxX - minX; }
};

PageSpan pageSpan(const std::vector<Line>& lines) {
    PageSpan frame;
    for (const auto& line : lines) {
        frame.minX = std::min(frame.minX, line.left());
        frame.maxX = std::max(frame.maxX, line.right());
    }
    return frame;
}

bool endsWithClauseMark(std::u16string_view text) {
    auto characters = graphemeRanges(text);
    if (characters.empty()) return false;
    auto last = text.substr(characters.back().location, characters.back().length);
    return last == u"," || last == u"." || last == u":" || last == u";";
}

// The column's short formula-like lines, which may sit beside an equation on its row.
bool isSameRowCandidate(const Line& line, double columnWidth, double bodySize) {
    const std::u16string text = utf16(line.text);
    if (text.empty() || endsWithClauseMark(text)) return false;
    if (!(lineWidth(line) < 0.5 * columnWidth) || !(line.columnIndent < 1.5 * bodySize)) return false;
    if (isCaptionStart(text) || headingNumberingDepth(text)) return false;
    const std::int64_t symbols = mathSymbolCount(text), words = wordCount(text);
    return (words == 0 && symbols > 0) || (words == 1 && symbols > 2);
}

bool isRunCandidate(const Line& line, double band, double columnWidth, double bodySize) {
    if (!(line.top() < line.pageHeight - band) || !(line.bottom() > band)) return false;
    if (!(line.columnIndent >= 1.5 * bodySize) || !(lineWidth(line) <= 0.9 * columnWidth)) return false;
    const std::u16string text = utf16(line.text);
    return !isCaptionStart(text) && !headingNumberingDepth(text) && wordCount(text) < 4 && !line.isInlineTail;
}

void markColumn(std::vector<Line>& lines, const std::vector<std::size_t>& members, double start, double right,
                double band, std::int64_t& counter, double bodySize) {
    const double width = right - start;
    if (!(width > 60)) return;
    for (auto i : members) lines[i].columnIndent = lines[i].left() - start;

    std::vector<Line> edgeLines;
    std::vector<std::size_t> proseLines;
    EquationColumn column{{}, members, right, width};
    for (auto i : members) {
        const Line& line = lines[i];
        if (line.columnIndent < 1.5 * bodySize && lineWidth(line) >= 0.5 * width) edgeLines.push_back(line);
        if (wordCount(utf16(line.text)) > 1) proseLines.push_back(i);
    }
    for (auto i : members)
        if (isSameRowCandidate(lines[i], width, bodySize)) column.sameRowCandidates.push_back(i);
    for (auto i : members)
        if (lines[i].columnIndent >= 1.5 * bodySize)
            lines[i].isInlineTail = isWithinNeighbourBand(i, edgeLines, proseLines, lines);

    std::vector<std::size_t> topDown = members;
    legacyStableSort(topDown, [&lines](std::size_t a, std::size_t b) { return higherLineFirst(a, b, lines); });
    std::vector<std::size_t> run;
    double lastBottom = std::numeric_limits<double>::infinity();
    for (auto i : topDown) {
        const Line& line = lines[i];
        if (isRunCandidate(line, band, width, bodySize)) {
            if (!run.empty() && line.top() < lastBottom - 2.2 * bodySize)
                flushEquationRun(run, lastBottom, lines, counter, column);
            run.push_back(i);
            lastBottom = std::min(lastBottom, line.bottom());
        } else if (!run.empty() && middleY(line) < lastBottom) {
            flushEquationRun(run, lastBottom, lines, counter, column);
        }
    }
    flushEquationRun(run, lastBottom, lines, counter, column);
}

}  // namespace

std::vector<double> columnStarts(const std::vector<Line>& lines) {
    if (lines.size() < 3) return {};
    const PageSpan frame = pageSpan(lines);
    const double span = frame.span();
    if (!(span > 100)) return {};

    std::map<std::int64_t, std::int64_t> counts;
    for (const auto& line : lines)
        if (lineWidth(line) >= 0.3 * span) ++counts[clampedInteger(std::round(line.left() / 3))];
    // The map is ordered by key, so the positions come out ascending.
    std::vector<double> starts;
    for (const auto& [key, count] : countsAboveTwo(counts)) {
        const double position = double(key) * 3;
        if (starts.empty() || position >= starts.back() + 0.3 * span) starts.push_back(position);
    }
    return starts;
}

void markIndentsAndEquations(std::vector<Line>& lines, std::int64_t& counter, double bodySize) {
    const std::vector<double> starts = columnStarts(lines);
    if (starts.empty()) return;
    const double maxX = pageSpan(lines).maxX;
    const double band = 0.06 * lines.front().pageHeight;

    std::map<double, std::vector<std::size_t>> columns;  // by column start, each in line order
    for (std::size_t i = 0; i < lines.size(); ++i) columns[lineColumnEdge(i, lines, starts)].push_back(i);
    for (const auto& [start, members] : columns) {
        double right = maxX;
        for (double other : starts)
            if (other > start + 20) {
                right = other - 12;
                break;
            }
        markColumn(lines, members, start, right, band, counter, bodySize);
    }
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
