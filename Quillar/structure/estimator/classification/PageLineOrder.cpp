#include "Quillar/structure/estimator/classification/PageLineOrder.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/classification/ReadingDirection.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isTail(const Line& line) { return line.isInlineTail && !line.equationCluster; }

bool inOneColumn(const Line& a, const Line& b) {
    return std::abs((a.left() - a.columnIndent) - (b.left() - b.columnIndent)) < 1;
}

std::optional<std::size_t> stackedRowHost(const Line& tail, const std::vector<Line>& lines) {
    for (std::size_t a = 0; a < lines.size(); ++a)
        if (lines[a].stackedRow == tail.stackedRow && !lines[a].isInlineTail) return a;
    return std::nullopt;
}

std::optional<std::size_t> ownerRowHost(const Line& tail, const std::vector<Line>& lines) {
    for (std::size_t a = 0; a < lines.size(); ++a)
        if (lines[a].ownerRow == tail.ownerRow && !isTail(lines[a])) return a;
    return std::nullopt;
}

bool canHost(std::size_t a, std::size_t b, const std::vector<Line>& lines) {
    const Line& host = lines[a];
    return a != b && !isTail(host) && !host.verbatimRun && host.left() <= lines[b].left() && inOneColumn(host, lines[b]);
}

std::optional<std::size_t> overlapHost(std::size_t b, const std::vector<Line>& lines) {
    const Line& tail = lines[b];
    double middle = (tail.top() + tail.bottom()) / 2;
    std::optional<std::size_t> best;
    double bestRise = 0;
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (!canHost(a, b, lines) || !(lines[a].bottom() <= middle && middle <= lines[a].top())) continue;
        double rise = lines[a].top() - tail.top();
        if (!(rise >= -0.5 * tail.fontSize)) continue;
        if (!best || rise < bestRise) {
            best = a;
            bestRise = rise;
        }
    }
    return best;
}

// The tail's ink from its first glyph to its last (or its box without glyphs).
std::pair<double, double> inkSpan(const Line& tail) {
    const UnitGeometry* first = nullptr;
    const UnitGeometry* last = nullptr;
    for (const auto& unit : tail.units) {
        if (!(unit.size > 0)) continue;
        if (!first) first = &unit;
        last = &unit;
    }
    if (!first) return {tail.left(), tail.right()};
    return {first->x0, std::max(first->x1, last->x1)};
}

std::optional<std::size_t> baselineHost(std::size_t b, const std::vector<Line>& lines) {
    const Line& tail = lines[b];
    if (!tail.baseline) return std::nullopt;
    auto [l, r] = inkSpan(tail);
    std::optional<std::size_t> best;
    double bestDistance = 0;
    for (std::size_t o = 0; o < lines.size(); ++o) {
        const Line& host = lines[o];
        if (!canHost(o, b, lines) || !host.baseline || !(host.fontSize > 0)) continue;
        double d = *tail.baseline - *host.baseline;
        if (!(d >= -0.8 * host.fontSize && d <= 0.9 * host.fontSize)) continue;
        double tolerance = 0.1 * host.fontSize;
        bool collides = false;
        for (const auto& unit : host.units) {
            if (unit.size > 0 && std::abs(unit.y - *host.baseline) <= tolerance && unit.x1 > l + tolerance &&
                unit.x0 < r - tolerance) {
                collides = true;
                break;
            }
        }
        if (collides) continue;
        if (!best || std::abs(d) < bestDistance) {
            best = o;
            bestDistance = std::abs(d);
        }
    }
    return best;
}

}  // namespace

std::optional<std::size_t> hostOfInlineTail(std::size_t tail, const std::vector<Line>& lines) {
    if (tail >= lines.size() || !isTail(lines[tail])) return std::nullopt;
    const Line& line = lines[tail];
    if (line.stackedRow) return stackedRowHost(line, lines);
    if (line.ownerRow)
        if (auto host = ownerRowHost(line, lines)) return host;
    if (auto host = overlapHost(tail, lines)) return host;
    return baselineHost(tail, lines);
}

std::vector<Line> attachInlineTails(std::vector<Line> lines) {
    std::map<std::size_t, std::size_t> hostOf;
    std::map<std::size_t, std::vector<std::size_t>> tailsOf;
    for (std::size_t b = 0; b < lines.size(); ++b) {
        if (!isTail(lines[b])) continue;
        if (auto host = hostOfInlineTail(b, lines)) {
            hostOf[b] = *host;
            tailsOf[*host].push_back(b);
        }
    }
    if (hostOf.empty()) return lines;
    std::vector<Line> output;
    output.reserve(lines.size());
    for (std::size_t x = 0; x < lines.size(); ++x) {
        if (!hostOf.contains(x)) output.push_back(lines[x]);
        if (auto tails = tailsOf.find(x); tails != tailsOf.end())
            for (auto t : orderSatellites(tails->second, lines[x], lines)) output.push_back(lines[t]);
    }
    return output;
}

std::vector<Line> gatherEquationClusters(std::vector<Line> lines) {
    std::map<std::int64_t, Cluster> clusters;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].equationCluster) continue;
        auto [entry, created] = clusters.try_emplace(*lines[i].equationCluster);
        Cluster& cluster = entry->second;
        if (created) {
            cluster.top = std::numeric_limits<double>::lowest();
            cluster.bottom = std::numeric_limits<double>::max();
        }
        cluster.members.push_back(lines[i]);
        cluster.lastIndex = std::int64_t(i);
        if (lines[i].top() > cluster.top) cluster.top = lines[i].top();
        if (lines[i].bottom() < cluster.bottom) cluster.bottom = lines[i].bottom();
    }
    if (clusters.empty()) return lines;
    std::vector<Line> output;
    output.reserve(lines.size());
    std::set<std::int64_t> emittedClusters;
    std::set<std::size_t> emittedLines;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k].equationCluster) {
            if (!emittedLines.contains(k)) output.push_back(lines[k]);
            continue;
        }
        if (emittedClusters.contains(*lines[k].equationCluster)) continue;
        emitEquationCluster(*lines[k].equationCluster, k, clusters, emittedClusters, lines, emittedLines, output);
    }
    return output;
}

std::vector<Line> placeSectionNumbers(std::vector<Line> lines) {
    std::map<std::size_t, std::size_t> numberBefore;
    std::set<std::size_t> numbers;
    for (std::size_t w = 0; w < lines.size(); ++w) {
        if (!lines[w].followsSectionNumber) continue;
        std::optional<std::size_t> number;
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (!numbers.contains(n) && isNumberBesideWords(lines[n], lines[w]) &&
                (!number || lines[n].right() > lines[*number].right()))
                number = n;
        if (!number) continue;
        numberBefore[w] = *number;
        numbers.insert(*number);
    }
    if (numberBefore.empty()) return lines;
    std::vector<Line> out;
    out.reserve(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (numbers.contains(k)) continue;
        if (auto number = numberBefore.find(k); number != numberBefore.end()) out.push_back(lines[number->second]);
        out.push_back(lines[k]);
    }
    return out;
}

}  // namespace quillar::DocumentStructureEstimator
