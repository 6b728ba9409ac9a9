#include "Quillar/structure/estimator/rows/StackedRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/lines/StackedScripts.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

struct ScriptOwner {
    std::size_t owner = 0;
    double baseline = 0;
};

// The ink of a row's lines on its baseline, as intervals: a glyph counts over the part where it and its line both
// lie. Asks whether some of it runs across (from, to).
class RowInk {
public:
    void add(const Line& row, double size, double baseline) {
        for (const auto& unit : row.units)
            if (unit.size > 0 && std::abs(unit.y - baseline) <= 0.1 * size) {
                double from = std::max(unit.x0, row.left()), to = std::min(unit.x1, row.right());
                if (!std::isnan(from) && !std::isnan(to)) spans_.emplace_back(from, to);
            }
    }
    void prepare() {
        std::sort(spans_.begin(), spans_.end());
        reach_.resize(spans_.size());
        for (std::size_t i = 0; i < spans_.size(); ++i)
            reach_[i] = i == 0 ? spans_[i].second : std::max(reach_[i - 1], spans_[i].second);
    }
    // Some interval starts before `to` and ends after `from`.
    bool crosses(double from, double to) const {
        auto end = std::lower_bound(spans_.begin(), spans_.end(), to,
                                    [](const auto& span, double value) { return span.first < value; });
        std::size_t count = std::size_t(end - spans_.begin());
        return count > 0 && reach_[count - 1] > from;
    }

private:
    std::vector<std::pair<double, double>> spans_;
    std::vector<double> reach_;
};

class StackedRowPass {
public:
    StackedRowPass(std::vector<Line>& lines, std::int64_t& counter) : lines_(lines), counter_(counter) {}

    void run() {
        collectCandidates();
        if (sorted_.size() < 2) return;
        findScriptOwners();
        if (scriptOwners_.empty()) return;
        std::set<std::size_t> owners;
        for (const auto& [script, owner] : scriptOwners_) owners.insert(owner.owner);
        for (auto index : sorted_)
            if (owners.contains(index) && !grouped_.contains(index)) groupRowOf(index);
    }

private:
    const Line& line(std::size_t index) const { return lines_[index]; }
    std::int64_t words(std::size_t index) { return cachedProseWordCount(index, wordCounts_, lines_); }

    std::vector<std::size_t> window(double y, double halfWidth) const {
        auto [low, high] = rowsNearBaseline(sorted_, lines_, y, halfWidth);
        return {sorted_.begin() + std::ptrdiff_t(low), sorted_.begin() + std::ptrdiff_t(high)};
    }

    void collectCandidates() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& l = lines_[i];
            if (l.baseline && !l.units.empty() && l.fontSize > 0 && !l.verbatimRun) sorted_.push_back(i);
        }
        stableSort(sorted_, [this](std::size_t a, std::size_t b) { return baselineReadingOrder(lines_, a, b); });
    }

    // A word-less candidate is owned by the nearest worded line of a similar size 0.3 to 1 of its size away.
    void findScriptOwners() {
        double maxSize = 0;
        for (auto index : sorted_) maxSize = std::max(maxSize, line(index).fontSize);
        for (auto c : sorted_) {
            const Line& script = line(c);
            auto near = window(*script.baseline, maxSize);
            if (near.size() < 2 || words(c) != 0) continue;
            std::optional<std::size_t> best;
            double bestDistance = 0;
            for (auto o : near) {
                if (o == c) continue;
                const Line& other = line(o);
                double ratio = script.fontSize / other.fontSize;
                double distance = std::abs(*script.baseline - *other.baseline);
                double relative = distance / other.fontSize;
                if (!(ratio >= 0.55 && ratio <= 1.25 && relative >= 0.3 && relative < 1) || words(o) <= 0) continue;
                if (!best || distance < bestDistance || (distance == bestDistance && o < *best)) {
                    best = o;
                    bestDistance = distance;
                }
            }
            if (best) scriptOwners_[c] = {*best, *line(*best).baseline};
        }
    }

    // The pool lines that may join the owner's group wherever the group reaches: lines on the row, and script rows
    // of this baseline that no row line of the pool has ink across.
    std::vector<std::size_t> joinablePoolLines(const std::vector<std::size_t>& pool, double size, double baseline) {
        RowInk ink;
        for (auto r : pool)
            if (sharesBaselineBand(line(r), size, baseline)) ink.add(line(r), size, baseline);
        ink.prepare();
        std::vector<std::size_t> joinable;
        for (auto x : pool) {
            const Line& candidate = line(x);
            bool onRow = sharesBaselineBand(candidate, size, baseline);
            auto owner = scriptOwners_.find(x);
            bool scriptOfRow = !onRow && owner != scriptOwners_.end() &&
                               std::abs(owner->second.baseline - baseline) <= 0.1 * size &&
                               !ink.crosses(candidate.left() + 0.1 * size, candidate.right() - 0.1 * size);
            if (onRow || scriptOfRow) joinable.push_back(x);
        }
        return joinable;
    }

    // The owner and every joinable line that comes within `size` of what the group spans, repeated until nothing
    // more comes within reach. The group only widens, so each line is looked at once from either side.
    std::vector<std::size_t> gatherGroup(std::size_t h) {
        const Line& host = line(h);
        double size = host.fontSize, baseline = *host.baseline;
        std::vector<std::size_t> pool;
        for (auto x : window(baseline, size))
            if (!grouped_.contains(x) && x != h) pool.push_back(x);
        pool.push_back(h);
        std::vector<std::size_t> joinable = joinablePoolLines(pool, size, baseline);
        // A line without a finite place can never come within reach, and it must not reach the sorts.
        std::erase_if(joinable, [&](std::size_t x) {
            return x == h || std::isnan(line(x).left()) || std::isnan(line(x).right());
        });

        std::vector<std::size_t> byLeft = joinable, byRight = joinable;
        std::sort(byLeft.begin(), byLeft.end(), [&](auto a, auto b) { return line(a).left() < line(b).left(); });
        std::sort(byRight.begin(), byRight.end(), [&](auto a, auto b) { return line(a).right() > line(b).right(); });
        std::vector<std::size_t> group{h};
        std::set<std::size_t> inGroup{h};
        double left = host.left(), right = host.right();
        std::size_t nextByLeft = 0, nextByRight = 0;
        auto within = [&](const Line& l) { return l.left() <= right + size && l.right() >= left - size; };
        auto join = [&](std::size_t x) {
            if (!inGroup.insert(x).second) return;
            group.push_back(x);
            left = std::min(left, line(x).left());
            right = std::max(right, line(x).right());
        };
        for (bool widened = true; widened;) {
            double before = right - left;
            while (nextByLeft < byLeft.size() && line(byLeft[nextByLeft]).left() <= right + size) {
                if (within(line(byLeft[nextByLeft]))) join(byLeft[nextByLeft]);
                ++nextByLeft;
            }
            while (nextByRight < byRight.size() && line(byRight[nextByRight]).right() >= left - size) {
                if (within(line(byRight[nextByRight]))) join(byRight[nextByRight]);
                ++nextByRight;
            }
            widened = right - left > before;
        }
        return group;
    }

    void groupRowOf(std::size_t h) {
        std::vector<std::size_t> group = gatherGroup(h);
        if (group.size() < 2) return;
        const Line& host = line(h);
        auto byLeft = [this](std::size_t a, std::size_t b) { return leftEdgeOrder(lines_, a, b); };
        std::vector<std::size_t> rowMembers;
        for (auto x : group)
            if (sharesBaselineBand(line(x), host.fontSize, *host.baseline)) rowMembers.push_back(x);
        stableSort(rowMembers, byLeft);
        std::int64_t rowWords = 0;
        for (auto x : rowMembers) rowWords += words(x);
        if (rowWords < 2) return;

        std::size_t head = rowMembers.front();
        std::vector<std::size_t> tails;
        for (auto x : group)
            if (x != head) tails.push_back(x);
        stableSort(tails, byLeft);
        std::vector<const Line*> tailLines;
        for (auto x : tails) tailLines.push_back(&line(x));
        if (measureStackedScripts(line(head), tailLines, true).count < 1) return;

        ++counter_;
        lines_[head].stackedRow = counter_;
        lines_[head].isInlineTail = false;
        for (auto x : tails) {
            lines_[x].stackedRow = counter_;
            lines_[x].isInlineTail = true;
        }
        grouped_.insert(group.begin(), group.end());
    }

    std::vector<Line>& lines_;
    std::int64_t& counter_;
    std::vector<std::size_t> sorted_;
    std::map<std::size_t, std::int64_t> wordCounts_;
    std::map<std::size_t, ScriptOwner> scriptOwners_;
    std::set<std::size_t> grouped_;
};

}  // namespace

bool groupStackedRows(std::vector<Line>& lines, std::int64_t& counter) {
    if (exceedsPageLineLimit(lines.size())) return false;
    StackedRowPass(lines, counter).run();
    return true;
}

}  // namespace quillar::DocumentStructureEstimator
