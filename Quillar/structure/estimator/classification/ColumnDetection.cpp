#include "Quillar/structure/estimator/classification/ColumnDetection.h"

#include <algorithm>
#include <limits>
#include <set>

#include "Quillar/structure/estimator/classification/ReadingDirection.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr double spanningShare = 0.62;
constexpr double columnMaterialShare = 0.25;
constexpr double alignment = 3;

double widthOf(const Line& line) { return line.right() - line.left(); }
double centreX(const Line& line) { return (line.left() + line.right()) * 0.5; }
double centreY(const Line& line) { return (line.top() + line.bottom()) * 0.5; }

}  // namespace

std::optional<ColumnSplit> findColumnSplit(const std::vector<Line>& lines) {
    if (lines.size() < 6) return std::nullopt;
    double left = std::numeric_limits<double>::infinity(), right = -std::numeric_limits<double>::infinity();
    for (const auto& line : lines) {
        left = std::min(left, line.left());
        right = std::max(right, line.right());
    }
    double width = right - left;
    if (!(width > 0)) return std::nullopt;
    std::vector<double> centres;
    for (const auto& line : lines) {
        if (widthOf(line) < spanningShare * width) centres.push_back(centreX(line));
    }
    if (centres.size() < 6) return std::nullopt;
    auto x = widestCentreGap(std::move(centres), left, width);
    if (!x) return std::nullopt;
    return ColumnSplit{*x, width};
}

std::optional<double> widestCentreGap(std::vector<double> centres, double contentLeft, double contentWidth) {
    stableSort(centres, [](double a, double b) { return a < b; });
    if (centres.size() < 2) return std::nullopt;
    double bestGap = 0;
    std::optional<double> best;
    for (std::size_t i = 0; i + 1 < centres.size(); ++i) {
        double a = centres[i], b = centres[i + 1];
        double m = (a + b) * 0.5;
        if (!(m >= contentLeft + 0.2 * contentWidth && m <= contentLeft + 0.8 * contentWidth)) continue;
        if (b - a > bestGap) {
            bestGap = b - a;
            best = m;
        }
    }
    if (!best || bestGap < 0.06 * contentWidth) return std::nullopt;
    auto before = std::count_if(centres.begin(), centres.end(), [&](double c) { return c < *best; });
    auto after = std::ptrdiff_t(centres.size()) - before;
    if (before < 3 || after < 3) return std::nullopt;
    return best;
}

ColumnEvidence gatherColumnEvidence(const std::vector<Line>& lines, double splitX, double contentWidth) {
    bool rightToLeft = pageReadsRightToLeft(lines);
    ColumnEvidence evidence;
    for (const auto& line : lines) {
        double width = widthOf(line);
        if (width >= spanningShare * contentWidth) {
            ++evidence.spanning;
            continue;
        }
        if (line.equationCluster || line.isInlineTail || !(width >= columnMaterialShare * contentWidth)) continue;
        ColumnSpan span = rightToLeft ? ColumnSpan{-line.right(), -line.left()} : ColumnSpan{line.left(), line.right()};
        bool leftOfSplit = centreX(line) < splitX;
        (leftOfSplit != rightToLeft ? evidence.first : evidence.second).push_back(span);
    }
    sortSpansByStart(evidence.first);
    sortSpansByStart(evidence.second);
    evidence.firstColumn = columnEdge(evidence.first);
    evidence.secondColumn = columnEdge(evidence.second);
    return evidence;
}

std::vector<SpanWindow> alignedStartWindows(const std::vector<ColumnSpan>& spans) {
    std::vector<SpanWindow> windows;
    windows.reserve(spans.size());
    std::size_t j = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        j = std::max(j, i);
        while (j < spans.size() && !(spans[j].start > spans[i].start + alignment)) ++j;
        windows.emplace_back(i, j);
    }
    return windows;
}

double percentileReach(const std::vector<ColumnSpan>& spans, SpanWindow window) {
    std::vector<double> ends;
    for (std::size_t k = window.first; k < window.second && k < spans.size(); ++k) ends.push_back(spans[k].end);
    if (ends.empty()) return 0;
    stableSort(ends, [](double a, double b) { return a < b; });
    return ends[(4 * ends.size() - 4) / 5];
}

std::optional<ColumnEdge> columnEdge(const std::vector<ColumnSpan>& spans) {
    if (spans.size() < 3) return std::nullopt;
    SpanWindow largest{0, 0};
    for (const auto& window : alignedStartWindows(spans)) {
        if (window.second - window.first > largest.second - largest.first) largest = window;
    }
    std::size_t size = largest.second - largest.first;
    if (size < 3 || double(size) < 0.4 * double(spans.size())) return std::nullopt;
    return ColumnEdge{spans[largest.first].start, percentileReach(spans, largest), std::int64_t(size)};
}

bool hasStrayAlignedGroup(const std::vector<ColumnSpan>& spans, double start, double reach) {
    for (const auto& window : alignedStartWindows(spans)) {
        if (window.second - window.first < 3) continue;
        if (spans[window.first].start >= reach || percentileReach(spans, window) <= start) return true;
    }
    return false;
}

bool evidenceShowsTwoColumns(const ColumnEvidence& evidence) {
    if (!evidence.firstColumn || !evidence.secondColumn) return false;
    auto startsBefore = std::count_if(evidence.first.begin(), evidence.first.end(), [&](const ColumnSpan& span) {
        return span.start <= evidence.secondColumn->start + alignment;
    });
    if (double(startsBefore) < 0.8 * double(evidence.first.size())) return false;
    double aligned = double(evidence.firstColumn->lineCount + evidence.secondColumn->lineCount) / 2;
    if (aligned < double(evidence.spanning)) return false;
    if (hasStrayAlignedGroup(evidence.first, evidence.firstColumn->start, evidence.firstColumn->reach)) return false;
    return !hasStrayAlignedGroup(evidence.second, evidence.secondColumn->start, evidence.secondColumn->reach);
}

bool documentIsTwoColumn(const std::vector<std::vector<Line>>& pages, const std::vector<ColumnReading>& readings) {
    auto counted = std::count_if(pages.begin(), pages.end(), [](const auto& page) { return page.size() > 5; });
    auto twoColumn = std::count_if(readings.begin(), readings.end(), [](const auto& r) { return r.showsTwoColumns; });
    return counted > 0 && double(twoColumn) >= 0.5 * double(counted);
}

ColumnReading readPageColumns(const std::vector<Line>& lines) {
    ColumnReading reading;
    reading.split = findColumnSplit(lines);
    if (!reading.split) return reading;
    ColumnEvidence evidence = gatherColumnEvidence(lines, reading.split->x, reading.split->contentWidth);
    reading.showsTwoColumns = evidenceShowsTwoColumns(evidence);
    reading.readsAsOneColumn = !evidence.secondColumn && evidence.spanning >= 6 &&
                               evidence.spanning > std::int64_t(evidence.first.size() + evidence.second.size());
    return reading;
}

bool shouldOrderInColumns(const ColumnReading& reading, bool documentTwoColumn) {
    if (!reading.split) return false;
    return reading.showsTwoColumns || (documentTwoColumn && !reading.readsAsOneColumn);
}

std::vector<Line> orderLinesInColumns(const std::vector<Line>& lines, double splitX, double contentWidth) {
    std::vector<Line> sorted = lines;
    sortLinesTopFirst(sorted);
    bool rightToLeft = pageReadsRightToLeft(lines);
    std::vector<Line> output, band;
    output.reserve(lines.size());
    for (auto& line : sorted) {
        if (widthOf(line) >= spanningShare * contentWidth) {
            emitColumnBand(band, splitX, rightToLeft, output);
            output.push_back(std::move(line));
        } else {
            band.push_back(std::move(line));
        }
    }
    emitColumnBand(band, splitX, rightToLeft, output);
    return output;
}

void emitColumnBand(std::vector<Line>& band, double splitX, bool rightToLeft, std::vector<Line>& output) {
    std::vector<Line> leftPart, rightPart;
    for (auto& line : band) (centreX(line) < splitX ? leftPart : rightPart).push_back(std::move(line));
    band.clear();
    groupIntoRows(rightToLeft ? rightPart : leftPart, rightToLeft, output);
    groupIntoRows(rightToLeft ? leftPart : rightPart, rightToLeft, output);
}

void groupIntoRows(const std::vector<Line>& part, bool rightToLeft, std::vector<Line>& output) {
    std::vector<Line> row;
    for (const auto& line : part) {
        bool joins = row.empty();
        if (!joins) {
            const Line& first = row.front();
            double overlap = std::min(line.right(), first.right()) - std::max(line.left(), first.left());
            joins = 2 * overlap <= std::min(widthOf(line), widthOf(first)) && line.bottom() <= centreY(first) &&
                    centreY(first) <= line.top() && first.bottom() <= centreY(line) && centreY(line) <= first.top();
        }
        if (!joins) {
            emitRowInReadingOrder(std::move(row), rightToLeft, output);
            row.clear();
        }
        row.push_back(line);
    }
    if (!row.empty()) emitRowInReadingOrder(std::move(row), rightToLeft, output);
}

void emitRowInReadingOrder(std::vector<Line> row, bool rightToLeft, std::vector<Line>& output) {
    if (rightToLeft)
        stableSort(row, [](const Line& a, const Line& b) { return a.right() > b.right(); });
    else
        stableSort(row, [](const Line& a, const Line& b) { return a.left() < b.left(); });
    for (auto& line : row) output.push_back(std::move(line));
}

void sortLinesTopFirst(std::vector<Line>& lines) {
    stableSort(lines, [](const Line& a, const Line& b) { return a.top() > b.top(); });
}

void sortSpansByStart(std::vector<ColumnSpan>& spans) {
    stableSort(spans, [](const ColumnSpan& a, const ColumnSpan& b) { return a.start < b.start; });
}

}  // namespace quillar::DocumentStructureEstimator
