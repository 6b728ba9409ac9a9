#include "Quillar/structure/estimator/StackedRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

#include "Quillar/structure/estimator/EstimatorLimits.h"
#include "Quillar/structure/estimator/LinePassOrders.h"
#include "Quillar/structure/estimator/SortOrders.h"
#include "Quillar/structure/estimator/StackedScripts.h"
#include "Quillar/structure/estimator/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

struct ScriptOwner {
    std::size_t owner = 0;
    double baseline = 0;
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
                if (ratio < 0.55 || ratio > 1.25 || relative < 0.3 || relative >= 1 || words(o) <= 0) continue;
                if (!best || distance < bestDistance || (distance == bestDistance && o < *best)) {
                    best = o;
                    bestDistance = distance;
                }
            }
            if (best) scriptOwners_[c] = {*best, *line(*best).baseline};
        }
    }

    // Whether a row line of the pool has ink on the row's baseline across the script row x.
    bool rowInkSpans(const std::vector<std::size_t>& rowLines, std::size_t x, double size, double baseline) const {
        const Line& script = line(x);
        double from = script.left() + 0.1 * size, to = script.right() - 0.1 * size;
        for (auto r : rowLines) {
            if (r == x) continue;
            const Line& row = line(r);
            if (!(row.left() < to && row.right() > from)) continue;
            for (const auto& unit : row.units)
                if (unit.size > 0 && std::abs(unit.y - baseline) <= 0.1 * size && unit.x0 < to && unit.x1 > from)
                    return true;
        }
        return false;
    }

    // The pool lines that may join the owner's group wherever the group reaches.
    std::vector<std::size_t> joinablePoolLines(const std::vector<std::size_t>& pool, double size, double baseline) {
        std::vector<std::size_t> rowLines, joinable;
        for (auto x : pool)
            if (sharesBaselineBand(line(x), size, baseline)) rowLines.push_back(x);
        for (auto x : pool) {
            bool onRow = sharesBaselineBand(line(x), size, baseline);
            auto owner = scriptOwners_.find(x);
            bool scriptOfRow = !onRow && owner != scriptOwners_.end() &&
                               std::abs(owner->second.baseline - baseline) <= 0.1 * size &&
                               !rowInkSpans(rowLines, x, size, baseline);
            if (onRow || scriptOfRow) joinable.push_back(x);
        }
        return joinable;
    }

    std::vector<std::size_t> gatherGroup(std::size_t h) {
        const Line& host = line(h);
        double size = host.fontSize, baseline = *host.baseline;
        std::vector<std::size_t> pool;
        for (auto x : window(baseline, size))
            if (!grouped_.contains(x)) pool.push_back(x);
        std::vector<std::size_t> joinable = joinablePoolLines(pool, size, baseline);

        std::vector<std::size_t> group{h};
        std::set<std::size_t> inGroup{h};
        double left = host.left(), right = host.right();
        for (bool added = true; added;) {
            added = false;
            for (auto x : joinable) {
                const Line& candidate = line(x);
                if (inGroup.contains(x) || candidate.left() > right + size || candidate.right() < left - size) continue;
                group.push_back(x);
                inGroup.insert(x);
                left = std::min(left, candidate.left());
                right = std::max(right, candidate.right());
                added = true;
            }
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
