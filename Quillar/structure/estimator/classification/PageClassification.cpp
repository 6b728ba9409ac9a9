#include "Quillar/structure/estimator/classification/PageClassification.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "Quillar/structure/estimator/text/ContinuationTests.h"
#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/rows/EquationClusters.h"
#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/rows/RowContinuations.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

using Indices = std::vector<std::size_t>;

constexpr double columnAllowance = 3;
constexpr double wideLineShare = 0.3;

double widthOf(const Line& line) { return line.right() - line.left(); }
double middleOf(const Line& line) { return (line.top() + line.bottom()) / 2; }

double inkLeft(const Line& line) {
    for (const auto& unit : line.units)
        if (unit.size > 0) return unit.x0;
    return line.left();
}

// The line's key on a 3-point grid (the nearest integer to x / 3, halves away from zero, clamped).
std::int64_t gridKey(double x) { return nearestInteger(x / 3); }

bool isBetweenMargins(const Line& line, double margin) {
    return heightOnPage(line, line.top()) < line.pageHeight - margin && heightOnPage(line, line.bottom()) > margin;
}

bool inAlgorithmSpan(const Line& line, const ClassifiedColumn& column) {
    double middle = middleOf(line);
    const auto& spans = column.geometry.algorithmSpans;
    return std::any_of(spans.begin(), spans.end(), [&](const VerticalSpan& span) { return span.contains(middle); });
}

bool isPlainText(const Line& line) { return !isCaptionLine(line.text) && !sectionNumberDepth(line.text); }

double indentIn(const Line& line, const ClassifiedColumn& column) { return line.left() - column.geometry.left; }

bool isNearColumnStart(const Line& line, const ClassifiedColumn& column, double bodySize) {
    return std::abs(indentIn(line, column)) <= 0.3 * bodySize;
}

PageTextArea measurePage(const std::vector<Line>& lines) {
    PageTextArea page;
    page.textLeft = std::numeric_limits<double>::infinity();
    page.textRight = -std::numeric_limits<double>::infinity();
    for (const auto& line : lines) {
        page.textLeft = std::min(page.textLeft, line.left());
        page.textRight = std::max(page.textRight, line.right());
    }
    page.margin = marginBandFraction * lines.front().pageHeight;
    return page;
}

// Lines grouped by the column start they belong to, in ascending order of the start.
std::vector<std::pair<double, std::vector<std::int64_t>>> groupByColumn(const std::vector<Line>& lines,
                                                                         const std::vector<double>& starts) {
    std::vector<std::pair<double, std::vector<std::int64_t>>> columns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double start = columnStartOfLine(lines[i], starts);
        auto found = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return c.first == start; });
        if (found == columns.end()) {
            columns.push_back({start, {}});
            found = columns.end() - 1;
        }
        found->second.push_back(std::int64_t(i));
    }
    sortSizeGroupsBySize(columns);
    return columns;
}

// Marks the algorithm blocks of the column; `counter` is the page's last block number.
void markAlgorithmBlocks(const Indices& candidates, const std::vector<VerticalSpan>& spans, std::vector<Line>& lines,
                         std::int64_t& counter) {
    for (const auto& span : spans) {
        Indices inSpan;
        for (auto i : candidates)
            if (span.contains(middleOf(lines[i]))) inSpan.push_back(i);
        if (inSpan.size() < 2 || !looksLikeAlgorithm(inSpan, lines)) continue;
        std::int64_t pageIndex = lines[inSpan.front()].pageIndex;

        std::vector<double> captionMiddles;
        for (auto i : inSpan)
            if (isCaptionLine(lines[i].text)) captionMiddles.push_back(middleOf(lines[i]));
        stableSort(captionMiddles, [](double a, double b) { return a > b; });
        std::map<std::size_t, Indices> groups;  // by the number of caption lines above
        for (auto i : inSpan) {
            if (isCaptionLine(lines[i].text)) continue;
            double middle = middleOf(lines[i]);
            auto above = std::count_if(captionMiddles.begin(), captionMiddles.end(), [&](double c) { return c > middle; });
            groups[std::size_t(above)].push_back(i);
        }
        for (const auto& [above, group] : groups) {
            Indices members = algorithmMembers(group, lines);
            if (members.size() < 2) continue;
            ++counter;
            for (auto m : members) {
                lines[m].verbatimRun = -((pageIndex + 1) * 1000 + counter);
                lines[m].isInlineTail = false;
                lines[m].stackedRow.reset();
                lines[m].ownerRow.reset();
            }
        }
    }
}

// Continuation rows, statements and one-word rows: the column's row hosts, ascending.
Indices findHosts(const Indices& open, std::vector<Line>& lines, ClassifiedColumn& column, double bodySize) {
    std::set<std::size_t> hosts;
    for (auto i : open)
        if (lineWordCount(lines[i]) > 1) hosts.insert(i);

    // Which lines continue the row above only grows with the hosts, so the lines that pass once no pass adds a host
    // do not depend on the order they are tried in. Tried top down, every row is settled before the rows under it
    // and the passes end after one more, where page order could take a pass per row (cubic on a crafted page).
    Indices topDown = open;
    stableSort(topDown, [&](std::size_t a, std::size_t b) { return readingOrderOfLines(lines, a, b); });
    bool added = true;
    while (added) {
        added = false;
        for (auto i : topDown) {
            if (column.tested.contains(i)) continue;
            if (!continuesRowAbove(i, open, hosts, lines, column.geometry.left, bodySize)) continue;
            column.tested.insert(i);
            if (!endsWithSentenceMark(lines[i]) && hosts.insert(i).second) added = true;
        }
    }

    for (auto i : open) {
        const Line& line = lines[i];
        if (hosts.contains(i) || line.stackedRow || !isNearColumnStart(line, column, bodySize)) continue;
        if (isTheoremStatement(line, nullptr)) hosts.insert(i);
    }

    const std::set<std::size_t> hostsBefore = hosts;
    for (auto i : open) {
        const Line& line = lines[i];
        if (hostsBefore.contains(i) || line.stackedRow || !isNearColumnStart(line, column, bodySize)) continue;
        if (!line.baseline || !(line.fontSize > 0) || lineWordCount(line) != 1) continue;
        Indices row = rowContinuations(i, open, lines);
        auto formula = std::find_if(row.begin(), row.end(), [&](auto p) { return isFormulaPiece(lines[p], column); });
        if (formula == row.end()) continue;
        std::int64_t words = 1;
        for (auto piece = formula + 1; piece != row.end(); ++piece) {
            const Line& later = lines[*piece];
            if (later.baseline && std::abs(*later.baseline - *line.baseline) <= 0.1 * line.fontSize)
                words += lineWordCount(later);
        }
        if (words > 1) {
            hosts.insert(i);
            column.oneWordHosts.insert(i);
        }
    }
    return Indices(hosts.begin(), hosts.end());
}

// Word-less displays split into a left part, formula pieces and a number at the right: the left part becomes a
// label line and its pieces stop being row tails.
Indices findLabelLines(const Indices& open, std::vector<Line>& lines, const ClassifiedColumn& column,
                       const std::map<std::size_t, std::size_t>& tailMap, double bodySize) {
    Indices labels;
    for (auto l : open) {
        const Line& label = lines[l];
        if (label.stackedRow || label.isInlineTail || !(indentIn(label, column) < 1.5 * bodySize)) continue;
        if (!isBetweenMargins(label, column.geometry.margin) || !isPlainText(label) || isKeyValueLine(label.text))
            continue;
        Indices tails;
        for (auto t : open)
            if (isTailOfLabel(t, l, lines, tailMap)) tails.push_back(t);
        if (tails.empty()) continue;
        std::int64_t words = lineWordCount(label);
        for (auto t : tails) words += lineWordCount(lines[t]);
        if (words > 1) continue;
        bool math = hasMathMaterial(label) ||
                    std::any_of(tails.begin(), tails.end(), [&](auto t) { return hasMathMaterial(lines[t]); });
        bool numbered =
            std::any_of(tails.begin(), tails.end(), [&](auto t) { return endsNumberedAtRight(lines[t], column); });
        if (!math || !numbered) continue;
        labels.push_back(l);
        for (auto t : tails) lines[t].isInlineTail = false;
    }
    return labels;
}

void gatherColumnEquations(const Indices& open, std::vector<Line>& lines, const ClassifiedColumn& column,
                           const EquationClusterNeighbours& neighbours, std::int64_t& counter, double bodySize) {
    Indices byTop = open;
    stableSort(byTop, [&](std::size_t a, std::size_t b) { return lines[a].top() > lines[b].top(); });
    std::set<std::size_t> sides(neighbours.sideLines.begin(), neighbours.sideLines.end());
    std::set<std::size_t> labels(neighbours.labelLines.begin(), neighbours.labelLines.end());
    OpenEquationCluster cluster;
    for (auto i : byTop) {
        const Line& line = lines[i];
        if (line.isInlineTail) continue;
        bool equation = isDisplayEquationLine(line, column.geometry) ||
                        isDisplayEquationMiddleLine(i, open, lines, column.geometry);
        if (equation) {
            if (!cluster.members.empty() && line.top() < cluster.clusterBottom - 2.2 * bodySize)
                commitEquationCluster(cluster, lines, counter, neighbours, column.geometry);
            cluster.members.push_back(i);
            cluster.clusterBottom = std::min(cluster.clusterBottom, line.bottom());
            cluster.clusterLowest = std::min(cluster.clusterLowest, lowestInk(line));
        } else if (!cluster.members.empty()) {
            bool exempt = (sides.contains(i) && lineWordCount(line) == 0) || labels.contains(i);
            if (!exempt && middleOf(line) < cluster.clusterLowest)
                commitEquationCluster(cluster, lines, counter, neighbours, column.geometry);
        }
    }
    commitEquationCluster(cluster, lines, counter, neighbours, column.geometry);
}

bool overlapsBaselineInk(const Line& piece, const OwnerRow& row) {
    double low = piece.left() + 0.1 * row.fontSize, high = piece.right() - 0.1 * row.fontSize;
    return std::any_of(row.onBaseline.begin(), row.onBaseline.end(),
                       [&](const auto& glyph) { return low < glyph.second && glyph.first < high; });
}

// Small pieces off a row's baseline become tails of the nearest row that owns them.
void attachOwnerRows(const Indices& open, const Indices& hosts, std::vector<Line>& lines,
                     const ClassifiedColumn& column, std::map<std::size_t, std::size_t>& tailMap) {
    Indices pieces;
    for (auto i : open)
        if (isScriptPieceCandidate(lines[i], column)) pieces.push_back(i);
    if (pieces.empty()) return;

    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (const auto& [tail, host] : tailMap) pairs.emplace_back(std::int64_t(tail), std::int64_t(host));
    sortPairsByFirst(pairs);
    std::vector<OwnerRow> rows;
    for (auto h : hosts) {
        const Line& host = lines[h];
        if (!host.baseline || !(host.fontSize > 0)) continue;
        if (!(lineWordCount(host) > 1 || column.oneWordHosts.contains(h))) continue;
        Indices members{h};
        for (const auto& [tail, owner] : pairs)
            if (owner == std::int64_t(h)) members.push_back(std::size_t(tail));
        OwnerRow row{std::int64_t(h), *host.baseline, host.fontSize, host.left(), host.right(), {}};
        for (auto m : members) {
            row.reach = std::max(row.reach, lines[m].right());
            for (const auto& unit : lines[m].units)
                if (unit.size > 0 && std::abs(unit.y - row.baseline) <= 0.1 * row.fontSize)
                    row.onBaseline.emplace_back(unit.x0, unit.x1);
        }
        rows.push_back(std::move(row));
    }

    for (auto p : pieces) {
        Line& piece = lines[p];
        if (!piece.baseline) continue;
        std::int64_t visible = addingNonWhitespaceCount(0, piece.text);
        double ink = inkLeft(piece);
        const OwnerRow* best = nullptr;
        double bestDistance = 0;
        for (const auto& row : rows) {
            if (row.index == std::int64_t(p)) continue;
            if (visible >= 3 && !(piece.fontSize < 0.95 * row.fontSize)) continue;
            double d = *piece.baseline - row.baseline;
            bool placed = std::abs(d) > 0.1 * row.fontSize && d <= 0.9 * row.fontSize && d >= -0.8 * row.fontSize &&
                          row.left <= ink && ink <= row.reach + 1.2 * row.fontSize;
            if (!placed || overlapsBaselineInk(piece, row)) continue;
            if (!best || std::abs(d) < bestDistance || (std::abs(d) == bestDistance && row.index < best->index)) {
                best = &row;
                bestDistance = std::abs(d);
            }
        }
        if (!best) continue;
        piece.isInlineTail = true;
        tailMap[p] = std::size_t(best->index);
        piece.ownerRow = best->index;
        lines[std::size_t(best->index)].ownerRow = best->index;
    }
}

bool startsWithCapital(std::u16string_view text) {
    const auto first = text.find_first_not_of(u" \t");
    return first != std::u16string_view::npos && text[first] >= u'A' && text[first] <= u'Z';
}

// A run of words with a wide gap inside, as a contents entry has before its page number.
bool hasWideGap(const Line& line) {
    const UnitGeometry* previous = nullptr;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        if (previous && unit.x0 - previous->x1 > 2 * line.fontSize) return true;
        previous = &unit;
    }
    return false;
}

bool onBaselineOf(const Line& piece, const Line& line) {
    return piece.baseline && line.baseline && std::abs(*piece.baseline - *line.baseline) <= 0.1 * line.fontSize;
}

// The words a bare section number ("2.1", "IV.") introduces on its own row. Several classes set a quad between a
// heading's number and its words, and the page text then gives them as two lines. The words are the nearest piece
// to the number's right on its baseline, within two font sizes, set in the same size and weight, opening with a
// capital, without a wide gap inside (a contents entry and its page number) and last on the row; the row has room
// above it (headings stand apart, table rows do not).
std::optional<std::size_t> sectionNumberWords(std::size_t number, const Indices& open, const std::vector<Line>& lines) {
    const Line& n = lines[number];
    std::optional<std::size_t> words;
    double nearest = std::numeric_limits<double>::infinity();
    for (auto i : open) {
        if (i == number) continue;
        const Line& piece = lines[i];
        const double rise = middleOf(piece) - middleOf(n);
        if (!onBaselineOf(piece, n) && rise > 0.1 * n.fontSize && rise < 1.5 * n.fontSize) return std::nullopt;
        if (!onBaselineOf(piece, n)) continue;
        const double gap = inkLeft(piece) - n.right();
        if (gap >= 0 && gap < nearest) {
            nearest = gap;
            words = i;
        }
    }
    if (!words || nearest > 2 * n.fontSize) return std::nullopt;
    const Line& w = lines[*words];
    if (w.stackedRow || w.followsSectionNumber || std::abs(w.fontSize - n.fontSize) > 0.5 || w.isBold != n.isBold ||
        !startsWithCapital(w.text) || isCaptionLine(w.text) || hasWideGap(w))
        return std::nullopt;
    for (auto i : open)
        if (i != number && i != *words && onBaselineOf(lines[i], n) && inkLeft(lines[i]) > w.left()) return std::nullopt;
    return words;
}

// The words of a bare section number are marked, so that they are read, classified and joined with it.
void attachSectionNumberWords(const Indices& open, std::vector<Line>& lines) {
    for (auto i : open) {
        const Line& number = lines[i];
        if (number.isInlineTail || number.stackedRow || !number.baseline || !(number.fontSize > 0) ||
            !isBareSectionNumber(number.text))
            continue;
        if (auto words = sectionNumberWords(i, open, lines)) lines[*words].followsSectionNumber = true;
    }
}

void classifyColumn(const std::vector<std::int64_t>& members, double columnLeft, const PageTextArea& page,
                    std::vector<Line>& lines, std::map<std::size_t, std::size_t>& tailMap,
                    std::int64_t& algorithmCounter, std::int64_t& clusterCounter, double bodySize) {
    ClassifiedColumn column;
    column.right = columnRightEdge(columnLeft, lines, page);
    column.geometry.left = columnLeft;
    column.geometry.width = column.right - columnLeft;
    column.geometry.margin = page.margin;
    column.geometry.bodySize = bodySize;
    if (!(column.geometry.width > 60)) return;
    for (auto i : members) {
        lines[std::size_t(i)].columnIndent = lines[std::size_t(i)].left() - columnLeft;
        lines[std::size_t(i)].columnWidth = column.geometry.width;
    }

    Indices candidates;
    for (auto i : members)
        if (!lines[std::size_t(i)].verbatimRun) candidates.push_back(std::size_t(i));
    column.geometry.algorithmSpans = algorithmSpans(candidates, lines, bodySize);
    markAlgorithmBlocks(candidates, column.geometry.algorithmSpans, lines, algorithmCounter);
    Indices open;
    for (auto i : candidates)
        if (column.geometry.algorithmSpans.empty() || !lines[i].verbatimRun) open.push_back(i);

    for (auto i : open) {
        const Line& line = lines[i];
        if (indentIn(line, column) < 1.5 * bodySize && widthOf(line) >= 0.5 * column.geometry.width)
            column.fullLines.push_back(line);
    }
    Indices hosts = findHosts(open, lines, column, bodySize);

    EquationClusterNeighbours neighbours;
    for (auto i : open)
        if (isSideLine(i, lines, column)) neighbours.sideLines.push_back(i);
    for (auto i : open) {
        Line& line = lines[i];
        if (line.columnIndent >= 1.5 * bodySize && !line.stackedRow) line.isInlineTail = liesBesideFullLine(line, column);
    }
    for (auto h : hosts) attachRowContinuations(h, lines, open, column.oneWordHosts.contains(h), tailMap, bodySize);
    attachSectionNumberWords(open, lines);
    neighbours.labelLines = findLabelLines(open, lines, column, tailMap, bodySize);
    neighbours.tailCandidates = open;
    gatherColumnEquations(open, lines, column, neighbours, clusterCounter, bodySize);
    attachOwnerRows(open, hosts, lines, column, tailMap);
}

}  // namespace

std::vector<double> findColumnStarts(const std::vector<Line>& lines, double textWidth) {
    std::map<std::int64_t, std::int64_t> counts;
    for (const auto& line : lines)
        if (!line.verbatimRun && widthOf(line) >= wideLineShare * textWidth) ++counts[gridKey(line.left())];
    std::set<std::int64_t> keys;
    for (const auto& [key, count] : counts)
        if (count > 2) keys.insert(key);
    std::vector<double> starts;
    for (double x : tripledSizes(keys))
        if (starts.empty() || x >= starts.back() + wideLineShare * textWidth) starts.push_back(x);
    return starts;
}

double columnStartOfLine(const Line& line, const std::vector<double>& starts) {
    if (starts.empty()) return 0;
    double chosen = starts.front();
    for (double start : starts)
        if (start <= line.left() + columnAllowance) chosen = start;
    return chosen;
}

double columnRightEdge(double columnLeft, const std::vector<Line>& lines, const PageTextArea& page) {
    std::optional<double> next;
    for (double start : page.columnStarts) {
        if (start > columnLeft + 20) {
            next = start;
            break;
        }
    }
    std::map<std::int64_t, std::int64_t> counts;
    for (const auto& line : lines) {
        if (!(line.left() >= columnLeft - columnAllowance) || !(widthOf(line) >= wideLineShare * page.textWidth()))
            continue;
        if (next && !(line.left() < *next - 20)) continue;
        ++counts[gridKey(line.right())];
    }
    std::map<std::int64_t, std::int64_t> common;
    for (const auto& [key, count] : counts)
        if (count > 2) common[key] = count;
    if (auto key = modeInt(common)) return double(*key) * 3 + 1.5;
    return next ? *next - 12 : page.textRight;
}

bool liesBesideFullLine(const Line& line, const ClassifiedColumn& column) {
    double middle = middleOf(line);
    return std::any_of(column.fullLines.begin(), column.fullLines.end(), [&](const Line& full) {
        return (middle >= full.top() - 1.3 * full.fontSize && middle <= full.top()) ||
               (middle >= full.bottom() && middle <= full.bottom() + 0.8 * full.fontSize);
    });
}

bool isSideLine(std::size_t index, const std::vector<Line>& lines, const ClassifiedColumn& column) {
    const Line& line = lines[index];
    double bodySize = column.geometry.bodySize;
    if (line.stackedRow) return false;
    std::u16string_view text = line.text;
    auto characters = characterRanges(text);
    if (characters.empty()) return false;
    auto last = text.substr(characters.back().location, characters.back().length);
    if (last == u"," || last == u"." || last == u":" || last == u";") return false;
    if (!(indentIn(line, column) < 1.5 * bodySize) || !(widthOf(line) < 0.5 * column.geometry.width)) return false;
    if (!isPlainText(line)) return false;
    std::int64_t symbols = 0;
    for (const auto& range : characters)
        if (mathSymbols().contains(text.substr(range.location, range.length))) ++symbols;
    std::int64_t words = lineWordCount(line);
    if (words == 0) return symbols > 0 && !column.tested.contains(index);
    if (words == 1) return symbols > 2 && !column.tested.contains(index) && !column.oneWordHosts.contains(index);
    return false;
}

bool isFormulaPiece(const Line& piece, const ClassifiedColumn& column) {
    return lineWordCount(piece) == 0 && hasMathMaterial(piece) && !piece.stackedRow &&
           isBetweenMargins(piece, column.geometry.margin) && !isPageNumberLine(piece) &&
           indentIn(piece, column) >= 1.5 * column.geometry.bodySize &&
           widthOf(piece) <= 0.9 * column.geometry.width && isPlainText(piece) && !inAlgorithmSpan(piece, column);
}

bool isTailOfLabel(std::size_t tail, std::size_t label, const std::vector<Line>& lines,
                   const std::map<std::size_t, std::size_t>& tailMap) {
    const Line& t = lines[tail];
    const Line& l = lines[label];
    if (!t.isInlineTail || t.stackedRow || !(t.left() > l.left())) return false;
    if (auto found = tailMap.find(tail); found != tailMap.end() && found->second == label) return true;
    double middle = middleOf(t);
    return middle >= l.bottom() && middle <= l.top();
}

bool endsNumberedAtRight(const Line& line, const ClassifiedColumn& column) {
    return line.right() >= column.right - 0.12 * column.geometry.width && equationNumberRange(line).has_value();
}

bool isScriptPieceCandidate(const Line& piece, const ClassifiedColumn& column) {
    if (piece.isInlineTail || piece.equationCluster || piece.stackedRow || !piece.baseline) return false;
    if (!(piece.fontSize > 0) || !(indentIn(piece, column) >= 0.3 * column.geometry.bodySize)) return false;
    if (!(widthOf(piece) <= 0.9 * column.geometry.width) || !isBetweenMargins(piece, column.geometry.margin))
        return false;
    if (addingNonWhitespaceCount(0, piece.text) > 5 || lineWordCount(piece) != 0 || isPageNumberLine(piece))
        return false;
    return !inAlgorithmSpan(piece, column) && isPlainText(piece);
}

bool classifyPageLines(std::vector<Line>& lines, std::int64_t& clusterCounter, double bodySize) {
    if (exceedsPageLineLimit(lines.size())) return false;
    // A page without columns to classify (a last page with a heading and a few lines, say) still has its numbered
    // headings read as one line.
    auto headingsOnly = [&lines] {
        Indices open;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].verbatimRun) open.push_back(i);
        attachSectionNumberWords(open, lines);
        return true;
    };
    if (lines.size() < 3) return headingsOnly();
    PageTextArea page = measurePage(lines);
    if (!(page.textWidth() > 100)) return headingsOnly();
    page.columnStarts = findColumnStarts(lines, page.textWidth());
    if (page.columnStarts.empty()) return headingsOnly();

    std::map<std::size_t, std::size_t> tailMap;
    std::int64_t algorithmCounter = 0;
    for (const auto& [columnLeft, members] : groupByColumn(lines, page.columnStarts))
        classifyColumn(members, columnLeft, page, lines, tailMap, algorithmCounter, clusterCounter, bodySize);
    return true;
}

}  // namespace quillar::DocumentStructureEstimator
