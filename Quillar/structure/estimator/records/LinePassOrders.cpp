#include "Quillar/structure/estimator/records/LinePassOrders.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"

namespace quillar::DocumentStructureEstimator {

const Regex& nameValuePattern() {
    static const Regex regex(std::u16string_view(uR"re(^[^\s=]+=[^\s=]+$)re"));
    return regex;
}

const Regex& tocLeaderPattern() {
    static const Regex regex(std::u16string_view(uR"re([.．…・]{4,}[\s　]*[0-9０-９]+[\s　]*$)re"));
    return regex;
}

const GraphemeSet& scriptMarkSymbols() {
    static const GraphemeSet set = graphemeSet(u"′″‴∗*°◦†‡§¶•");
    return set;
}

const GraphemeSet& trailingPunctuation() {
    static const GraphemeSet set = graphemeSet(u",:;)]");
    return set;
}

// ---- equation clusters

namespace {

double middle(const Line& line) { return (line.top() + line.bottom()) / 2; }

double indentedLeft(const Line& line) { return line.left() - line.columnIndent; }

// One cluster being emitted: the indices it still has to look at and where its indentation lies.
struct ClusterVisit {
    const Cluster* cluster;
    std::size_t next;
    std::size_t end;  // the cluster's last index, kept inside the line list
    double reference;
};

class ClusterEmitter {
public:
    ClusterEmitter(const std::map<std::int64_t, Cluster>& clusters, std::set<std::int64_t>& visited,
                   const std::vector<Line>& lines, std::set<std::size_t>& emitted, std::vector<Line>& output)
        : clusters_(clusters), visited_(visited), lines_(lines), emitted_(emitted), output_(output) {}

    void run(std::int64_t clusterId, std::size_t startIndex) {
        enter(clusterId, startIndex);
        while (!stack_.empty()) {
            ClusterVisit& visit = stack_.back();
            if (visit.next >= visit.end) {
                output_.insert(output_.end(), visit.cluster->members.begin(), visit.cluster->members.end());
                stack_.pop_back();
            } else {
                step(visit.next++);
            }
        }
    }

private:
    void enter(std::int64_t clusterId, std::size_t startIndex) {
        auto found = clusters_.find(clusterId);
        if (found == clusters_.end()) return;
        visited_.insert(clusterId);
        const Cluster& cluster = found->second;
        if (startIndex >= lines_.size()) {
            // No start line to measure the indentation from: only the members come out.
            stack_.push_back({&cluster, 0, 0, 0});
            return;
        }
        auto last = std::clamp<std::int64_t>(cluster.lastIndex, 0, std::int64_t(lines_.size()));
        stack_.push_back({&cluster, startIndex + 1, std::size_t(last), indentedLeft(lines_[startIndex])});
    }

    // Looks at line i inside the cluster on top of the stack.
    void step(std::size_t i) {
        const ClusterVisit visit = stack_.back();
        if (emitted_.contains(i)) return;
        const Line& line = lines_[i];
        if (!(std::abs(indentedLeft(line) - visit.reference) < 1)) return;
        if (line.equationCluster) {
            auto id = *line.equationCluster;
            if (visited_.contains(id)) return;
            auto nested = clusters_.find(id);
            if (nested == clusters_.end()) return;
            if (visit.cluster->top <= (nested->second.top + nested->second.bottom) / 2) enter(id, i);
            return;
        }
        if (line.isInlineTail || !(visit.cluster->top <= middle(line))) return;
        emit(i);
        for (std::size_t k = i + 1; k < visit.end; ++k) {
            const Line& tail = lines_[k];
            if (!tail.isInlineTail || tail.equationCluster || emitted_.contains(k)) break;
            emit(k);
        }
    }

    void emit(std::size_t i) {
        output_.push_back(lines_[i]);
        emitted_.insert(i);
    }

    const std::map<std::int64_t, Cluster>& clusters_;
    std::set<std::int64_t>& visited_;
    const std::vector<Line>& lines_;
    std::set<std::size_t>& emitted_;
    std::vector<Line>& output_;
    std::vector<ClusterVisit> stack_;
};

}  // namespace

void emitEquationCluster(std::int64_t clusterId, std::size_t startIndex, const std::map<std::int64_t, Cluster>& clusters,
                         std::set<std::int64_t>& visited, const std::vector<Line>& lines, std::set<std::size_t>& emitted,
                         std::vector<Line>& output) {
    ClusterEmitter(clusters, visited, lines, emitted, output).run(clusterId, startIndex);
}

// ---- baselines and bands

namespace {

double baselineOrLowest(const Line& line) { return line.baseline.value_or(-std::numeric_limits<double>::infinity()); }

}  // namespace

std::pair<std::size_t, std::size_t> rowsNearBaseline(const std::vector<std::size_t>& byBaseline,
                                                     const std::vector<Line>& lines, double a, double b) {
    auto baselineAt = [&](std::size_t position) {
        std::size_t index = byBaseline[position];
        return index < lines.size() ? baselineOrLowest(lines[index]) : -std::numeric_limits<double>::infinity();
    };
    std::size_t low = 0, high = byBaseline.size();
    while (low < high) {
        std::size_t mid = low + (high - low) / 2;
        if (baselineAt(mid) <= a + b)
            high = mid;
        else
            low = mid + 1;
    }
    std::size_t end = low;
    while (end < byBaseline.size() && baselineAt(end) >= a - b) ++end;
    return {low, end};
}

bool baselineReadingOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b) {
    double baselineA = baselineOrLowest(lines[a]), baselineB = baselineOrLowest(lines[b]);
    if (baselineA != baselineB) return baselineA > baselineB;
    if (lines[a].left() != lines[b].left()) return lines[a].left() < lines[b].left();
    return a < b;
}

bool sharesBaselineBand(const Line& line, double s, double c) {
    if (!line.baseline) return false;
    double ratio = line.fontSize / s;
    return ratio >= 0.8 && ratio <= 1.25 && std::abs(*line.baseline - c) <= 0.1 * s;
}

bool leftEdgeOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b) {
    if (lines[a].left() != lines[b].left()) return lines[a].left() < lines[b].left();
    return a < b;
}

double firstInkLeftEdge(const Line& line) {
    double x = line.left();
    for (const auto& unit : line.units) {
        if (unit.size > 0) {
            x = unit.x0;
            break;
        }
    }
    return std::round(20 * x) / 20;
}

bool readingOrderOfLines(const std::vector<Line>& lines, std::size_t a, std::size_t b) {
    if (lines[a].top() != lines[b].top()) return lines[a].top() > lines[b].top();
    if (lines[a].left() != lines[b].left()) return lines[a].left() < lines[b].left();
    return a < b;
}

bool inkLeftOrder(const std::vector<Line>& lines, std::size_t a, std::size_t b) {
    std::int64_t inkA = nearestInteger(20 * firstInkLeftEdge(lines[a]));
    std::int64_t inkB = nearestInteger(20 * firstInkLeftEdge(lines[b]));
    if (inkA != inkB) return inkA < inkB;
    return a < b;
}

namespace {

enum class Zone { above, inside, below };

Zone zoneOf(const Line& line, double a, double s) {
    if (!line.baseline) return Zone::inside;
    if (*line.baseline > a + 0.1 * s) return Zone::above;
    if (*line.baseline < a - 0.1 * s) return Zone::below;
    return Zone::inside;
}

}  // namespace

bool bandReadingOrder(const std::vector<Line>& lines, double a, double s, std::size_t i, std::size_t j) {
    const Line& first = lines[i];
    const Line& second = lines[j];
    Zone zoneA = zoneOf(first, a, s), zoneB = zoneOf(second, a, s);
    if (zoneA != zoneB) return zoneA < zoneB;
    if (zoneA != Zone::inside && *first.baseline != *second.baseline) return *first.baseline > *second.baseline;
    double inkA = firstInkLeftEdge(first), inkB = firstInkLeftEdge(second);
    if (inkA != inkB) return inkA < inkB;
    return i < j;
}

// ---- running lines

namespace {

bool rowIsClear(const Row& row, const std::vector<Line>& lines,
                const std::map<std::int64_t, std::vector<std::size_t>>& lineIndicesByPage) {
    std::set<std::int64_t> seen, clear;
    for (auto rowIndex : row.indices) {
        if (rowIndex < 0 || std::size_t(rowIndex) >= lines.size()) continue;
        const Line& line = lines[std::size_t(rowIndex)];
        auto page = lineIndicesByPage.find(line.pageIndex);
        if (page == lineIndicesByPage.end()) continue;
        double highestTop = -std::numeric_limits<double>::infinity();
        double lowestBottom = std::numeric_limits<double>::infinity();
        bool compared = false;
        for (auto index : page->second) {
            if (index >= lines.size()) continue;
            const Line& other = lines[index];
            if (!(std::abs(other.top() - line.top()) > 3)) continue;
            compared = true;
            highestTop = std::max(highestTop, other.top());
            lowestBottom = std::min(lowestBottom, other.bottom());
        }
        if (!compared) continue;
        seen.insert(line.pageIndex);
        double half = 0.5 * line.fontSize;
        if (line.bottom() - highestTop >= half || lowestBottom - line.top() >= half) clear.insert(line.pageIndex);
    }
    return seen.size() >= 3 && 3 * clear.size() >= 2 * seen.size();
}

}  // namespace

bool isRowClearOfBody(std::size_t row, std::vector<std::optional<bool>>& memo, const std::vector<Row>& rows,
                      const std::vector<Line>& lines,
                      const std::map<std::int64_t, std::vector<std::size_t>>& lineIndicesByPage) {
    if (row >= rows.size()) return false;
    if (memo.size() < rows.size()) memo.resize(rows.size());
    if (!memo[row]) memo[row] = rowIsClear(rows[row], lines, lineIndicesByPage);
    return *memo[row];
}

bool recursAtSameHeight(std::size_t line, const std::map<std::size_t, std::u16string>& signatureOf,
                        const std::map<std::u16string, std::vector<SignatureOccurrence>>& occurrences,
                        const std::vector<Line>& lines) {
    if (line >= lines.size()) return false;
    auto signature = signatureOf.find(line);
    if (signature == signatureOf.end()) return false;
    auto places = occurrences.find(signature->second);
    if (places == occurrences.end()) return false;
    std::set<std::int64_t> pages;
    for (const auto& [page, y] : places->second)
        if (std::abs(y - lines[line].top()) <= 3) pages.insert(page);
    return pages.size() > 2;
}

}  // namespace quillar::DocumentStructureEstimator
