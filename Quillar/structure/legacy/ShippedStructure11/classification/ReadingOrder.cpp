#include "Quillar/structure/legacy/ShippedStructure11/classification/ReadingOrder.h"

#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <map>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LegacyStableSort.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

bool isRightToLeftLetterRange(char32_t c) {
    auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return in(0x0590, 0x05FF) || in(0x0600, 0x06FF) || in(0x0750, 0x077F) || in(0x08A0, 0x08FF) ||
           in(0xFB1D, 0xFDFF) || in(0xFE70, 0xFEFF);
}

bool isUnhostedTail(const Line& line) { return line.isInlineTail && !line.equationCluster; }

// Whether host may carry tail on its row, and how far its top rises above the tail's.
std::optional<double> hostRise(const Line& tail, const Line& host) {
    const double mid = middleY(tail);
    if (!(host.bottom() <= mid && mid <= host.top())) return std::nullopt;
    if (!(host.left() <= tail.left())) return std::nullopt;
    if (!(std::abs((tail.left() - tail.columnIndent) - (host.left() - host.columnIndent)) < 1)) return std::nullopt;
    const double rise = host.top() - tail.top();
    if (!(rise >= -0.5 * tail.fontSize)) return std::nullopt;
    return rise;
}

}  // namespace

std::vector<Line> orderTwoColumnPage(std::vector<Line> lines) {
    if (lines.size() <= 5) return lines;
    double minX = std::numeric_limits<double>::infinity(), maxX = -std::numeric_limits<double>::infinity();
    for (const auto& line : lines) {
        minX = std::min(minX, line.left());
        maxX = std::max(maxX, line.right());
    }
    const double span = maxX - minX;
    if (!(span > 0)) return lines;

    auto isNarrow = [span](const Line& line) { return lineWidth(line) < 0.62 * span; };
    std::vector<Line> narrow;
    for (const auto& line : lines)
        if (isNarrow(line)) narrow.push_back(line);
    if (narrow.size() < 6) return lines;
    const auto gutter = columnGutter(narrow, minX, span);
    if (!gutter) return lines;

    const bool rightFirst = isRightToLeftMajority(lines);
    sortLinesTopDown(lines);
    std::vector<Line> pending, output;
    output.reserve(lines.size());
    for (auto& line : lines) {
        if (isNarrow(line)) {
            pending.push_back(std::move(line));
        } else {
            appendColumns(pending, output, rightFirst, *gutter);
            output.push_back(std::move(line));
        }
    }
    appendColumns(pending, output, rightFirst, *gutter);
    return output;
}

std::optional<double> columnGutter(const std::vector<Line>& lines, double left, double span) {
    std::vector<double> centres;
    centres.reserve(lines.size());
    for (const auto& line : lines) centres.push_back(middleX(line));
    if (centres.size() < 2) return std::nullopt;
    legacyStableSort(centres, [](double a, double b) { return a < b; });

    std::optional<double> middle;
    double widestGap = 0;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        const double m = (centres[i - 1] + centres[i]) / 2, gap = centres[i] - centres[i - 1];
        if (!(left + 0.2 * span <= m && m <= left + 0.8 * span)) continue;
        if (gap > widestGap) middle = m, widestGap = gap;
    }
    if (!middle || widestGap < 0.06 * span) return std::nullopt;

    std::size_t leftCount = 0;
    for (const auto& line : lines)
        if (middleX(line) < *middle) ++leftCount;
    if (leftCount < 3 || lines.size() - leftCount < 3) return std::nullopt;
    return middle;
}

bool isRightToLeftMajority(const std::vector<Line>& lines) {
    std::size_t rightToLeft = 0, others = 0;
    for (const auto& line : lines)
        for (char32_t c : scalars(utf16(line.text))) {
            if (!u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC)) continue;
            ++(isRightToLeftLetterRange(c) ? rightToLeft : others);
        }
    return rightToLeft > others;
}

std::vector<Line> attachInlineTails(std::vector<Line> lines) {
    std::map<std::size_t, std::vector<std::size_t>> tailsByHost;
    std::vector<bool> hosted(lines.size(), false);
    bool anyTail = false;
    for (std::size_t t = 0; t < lines.size(); ++t) {
        if (!isUnhostedTail(lines[t])) continue;
        anyTail = true;
        std::optional<std::size_t> host;
        double smallestRise = 0;
        for (std::size_t h = 0; h < lines.size(); ++h) {
            if (h == t || isUnhostedTail(lines[h])) continue;
            auto rise = hostRise(lines[t], lines[h]);
            if (rise && (!host || *rise < smallestRise)) host = h, smallestRise = *rise;
        }
        if (host) {
            tailsByHost[*host].push_back(t);
            hosted[t] = true;
        }
    }
    if (!anyTail) return lines;

    std::vector<Line> output;
    output.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (hosted[i]) continue;
        output.push_back(lines[i]);
        auto found = tailsByHost.find(i);
        if (found == tailsByHost.end()) continue;
        std::vector<Line> tails;
        for (auto t : found->second) tails.push_back(lines[t]);
        sortLinesLeftToRight(tails);
        output.insert(output.end(), tails.begin(), tails.end());
    }
    return output;
}

std::vector<Line> gatherEquationClusters(std::vector<Line> lines) {
    std::map<std::int64_t, std::vector<std::size_t>> clusters;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].equationCluster) clusters[*lines[i].equationCluster].push_back(i);
    if (clusters.empty()) return lines;

    std::vector<Line> output;
    output.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].equationCluster) {
            output.push_back(lines[i]);
            continue;
        }
        auto found = clusters.find(*lines[i].equationCluster);
        if (found == clusters.end()) continue;  // appended with its cluster's first line
        for (auto member : found->second) output.push_back(lines[member]);
        clusters.erase(found);
    }
    return output;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
