// The table's extent and rules, its column separators, its footnote lines and the cells of one line.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Quillar/structure/figures/TableGridBuilder.h"

namespace quillar::TableGridBuilder {

namespace {

// The largest page the PDF format allows is 14,400 points wide: a wider span comes from a broken glyph box, and its
// histogram would need billions of counters.
constexpr double maxGapSpan = 14400;

double centreX(const Fragment& fragment) { return (fragment.left + fragment.right) / 2; }

double lineLeft(const Line& line) {
    double left = std::numeric_limits<double>::infinity();
    for (const auto& fragment : line) left = std::min(left, fragment.left);
    return left;
}

double lineRight(const Line& line) {
    double right = -std::numeric_limits<double>::infinity();
    for (const auto& fragment : line) right = std::max(right, fragment.right);
    return right;
}

std::vector<double> verticalRulePositions(const std::vector<TableRule>& rules, const Layout& layout) {
    std::vector<double> positions;
    for (const auto& rule : rules)
        if (!rule.isHorizontal() && std::fabs(rule.y1 - rule.y0) >= 0.5 * layout.extentHeight)
            positions.push_back(rule.position());
    std::sort(positions.begin(), positions.end());
    std::vector<double> distinct;
    for (double x : positions)
        if (distinct.empty() || x - distinct.back() > 1) distinct.push_back(x);
    std::vector<double> interior;
    for (double x : distinct)
        if (x > layout.extentLeft + 2 && x < layout.extentRight - 2) interior.push_back(x);
    return interior;
}

std::vector<double> horizontalRulePositions(const std::vector<TableRule>& rules, const Layout& layout) {
    std::vector<double> positions;
    for (const auto& rule : rules)
        if (rule.isHorizontal() && std::fabs(rule.x1 - rule.x0) >= 0.6 * layout.extentWidth)
            positions.push_back(rule.position());
    std::sort(positions.begin(), positions.end(), std::greater<>());
    return positions;
}

// Whether a footnote line ends the kept lines when the table has fewer than two long rules: flush left, wide, at
// most two fragments, and set smaller than the table.
bool isUnruledFootnote(const Line& line, const Layout& layout, double tableFontSize) {
    std::vector<double> sizes;
    for (const auto& fragment : line) sizes.push_back(fragment.size);
    const double left = lineLeft(line);
    return left <= layout.extentLeft + 1 && lineRight(line) - left > 0.6 * layout.extentWidth && line.size() <= 2 &&
           median(sizes) < tableFontSize - 0.5;
}

std::size_t countBelow(const std::vector<double>& sortedValues, double limit) {
    return static_cast<std::size_t>(std::lower_bound(sortedValues.begin(), sortedValues.end(), limit) -
                                    sortedValues.begin());
}

}  // namespace

Layout layout(std::vector<Line> lines, const std::vector<TableRule>& rules) {
    Layout result;
    result.lines = std::move(lines);
    bool anyFragment = false;
    double left = 0, right = 0, top = 0, bottom = 0;
    for (const auto& line : result.lines) {
        double lineTop = -std::numeric_limits<double>::infinity(), lineBottom = -lineTop;
        for (const auto& fragment : line) {
            lineTop = std::max(lineTop, fragment.top);
            lineBottom = std::min(lineBottom, fragment.bottom);
            left = anyFragment ? std::min(left, fragment.left) : fragment.left;
            right = anyFragment ? std::max(right, fragment.right) : fragment.right;
            top = anyFragment ? std::max(top, fragment.top) : fragment.top;
            bottom = anyFragment ? std::min(bottom, fragment.bottom) : fragment.bottom;
            anyFragment = true;
        }
        result.tops.push_back(lineTop);
        result.bottoms.push_back(lineBottom);
    }
    result.extentLeft = left;
    result.extentRight = right;
    result.extentWidth = std::max(right - left, 1.0);
    result.extentHeight = std::max(top - bottom, 1.0);
    result.verticals = verticalRulePositions(rules, result);
    result.horizontals = horizontalRulePositions(rules, result);
    for (double y : result.horizontals) {
        const bool textAbove = std::any_of(result.tops.begin(), result.tops.end(), [&](double t) { return t > y + 0.5; });
        const bool textBelow =
            std::any_of(result.bottoms.begin(), result.bottoms.end(), [&](double b) { return b < y - 0.5; });
        if (textAbove && textBelow) result.interiorRules.push_back(y);
    }
    return result;
}

std::vector<double> columnSeparators(const Layout& layout, Notes& notes) {
    std::vector<double> boundaries{layout.extentLeft};
    boundaries.insert(boundaries.end(), layout.verticals.begin(), layout.verticals.end());
    boundaries.push_back(layout.extentRight);
    std::vector<double> separators = layout.verticals;
    for (std::size_t band = 0; band + 1 < boundaries.size(); ++band) {
        const double a = boundaries[band], b = boundaries[band + 1];
        std::vector<Line> bandLines;
        std::vector<double> counts;
        double start = std::numeric_limits<double>::infinity(), end = -start;
        for (const auto& line : layout.lines) {
            Line inBand;
            for (const auto& fragment : line) {
                const double centre = centreX(fragment);
                if (a <= centre && centre <= b) {
                    inBand.push_back(fragment);
                    start = std::min(start, fragment.left);
                    end = std::max(end, fragment.right);
                }
            }
            if (inBand.empty()) continue;
            counts.push_back(static_cast<double>(inBand.size()));
            bandLines.push_back(std::move(inBand));
        }
        if (bandLines.empty()) continue;
        if (!layout.verticals.empty() && median(counts) < 3) continue;
        const auto found = gapSeparators(bandLines, start, end);
        separators.insert(separators.end(), found.begin(), found.end());
    }
    std::sort(separators.begin(), separators.end());
    if (!layout.verticals.empty()) notes.push_back("columns from rules");
    return separators;
}

std::vector<double> gapSeparators(const std::vector<Line>& lines, double start, double end) {
    const double span = end - start;
    if (!std::isfinite(span) || span > maxGapSpan) return {};
    const auto n = static_cast<std::int64_t>(std::floor(2 * span));
    if (n < 1) return {};
    const auto bins = static_cast<std::size_t>(n) + 1;
    std::vector<std::int64_t> counters(bins, 0);
    std::vector<std::size_t> markedBy(bins, 0);  // 1 + the index of the line that last marked the bin
    const auto binOf = [&](double x) {
        return static_cast<std::size_t>(std::clamp(std::floor(2 * (x - start)), 0.0, static_cast<double>(n)));
    };
    for (std::size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        for (const auto& fragment : lines[lineIndex]) {
            const std::size_t last = binOf(fragment.right);
            for (std::size_t bin = binOf(fragment.left); bin <= last; ++bin) {
                if (markedBy[bin] == lineIndex + 1) continue;
                markedBy[bin] = lineIndex + 1;
                ++counters[bin];
            }
        }
    }
    const auto emptyLimit = static_cast<std::int64_t>(std::floor(0.15 * static_cast<double>(lines.size())));
    std::vector<double> separators;
    for (std::size_t bin = 0; bin < bins;) {
        if (counters[bin] > emptyLimit) {
            ++bin;
            continue;
        }
        const std::size_t first = bin;
        while (bin < bins && counters[bin] <= emptyLimit) ++bin;
        if (first != 0 && bin != bins && bin - first >= 6)
            separators.push_back(start + static_cast<double>(first + bin) / 4);
    }
    return separators;
}

std::vector<std::size_t> keptLines(const Layout& layout, Notes& notes) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) kept.push_back(i);
    if (layout.horizontals.size() >= 2) {
        const double lowest = layout.horizontals.back();
        std::vector<std::size_t> above;
        for (std::size_t i : kept)
            if (!(layout.tops[i] < lowest - 0.5)) above.push_back(i);
        if (!above.empty() && above.size() < kept.size()) {
            notes.push_back("footnote dropped");
            return above;
        }
        return kept;
    }
    std::vector<double> sizes;
    for (const auto& line : layout.lines)
        for (const auto& fragment : line) sizes.push_back(fragment.size);
    const double tableFontSize = median(sizes);
    bool dropped = false;
    while (kept.size() >= 3 && isUnruledFootnote(layout.lines[kept.back()], layout, tableFontSize)) {
        kept.pop_back();
        dropped = true;
    }
    if (dropped) notes.push_back("footnote dropped");
    return kept;
}

std::vector<Cell> cells(Line line, const std::vector<double>& separators, Notes& notes) {
    std::stable_sort(line.begin(), line.end(), [](const Fragment& a, const Fragment& b) { return a.left < b.left; });
    std::vector<Cell> result(separators.size() + 1);
    std::vector<bool> softHyphen(result.size(), false);
    for (const auto& fragment : line) {
        std::size_t column = countBelow(separators, centreX(fragment));
        const bool spans = std::any_of(separators.begin(), separators.end(), [&](double x) {
            return x > fragment.left + 1 && x < fragment.right - 1;
        });
        if (spans) {
            notes.push_back("spanning cell");
            column = countBelow(separators, fragment.left + 1);
        }
        Cell& cell = result[column];
        if (!cell.text.empty() && !softHyphen[column]) cell.text += ' ';
        cell.text += fragment.text;
        softHyphen[column] = fragment.endsWithSoftHyphen;
        ++cell.pieces;
    }
    return result;
}

}  // namespace quillar::TableGridBuilder
