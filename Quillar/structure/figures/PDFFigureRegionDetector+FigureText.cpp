// Text-level help around the caption regions: where a rule cuts a caption block short, and which nearby text (axis
// labels, legends) belongs to a figure.
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quillar::PDFFigureRegionDetector {

namespace {

constexpr double kCompanionRuleDistance = 24;
constexpr double kCompanionRuleSlack = 14;
constexpr double kFigureTextReach = 24;
constexpr double kSmallTextShare = 0.92;
constexpr std::int64_t kShortLineLength = 9;

bool overlapsHorizontally(const Rect& a, const Rect& b) { return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX()); }

template <typename T>
T upperMedian(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool ruleQualifies(const Rect& rule, const std::vector<Rect>& rules, const Rect& block) {
    for (const Rect& other : rules) {
        if (other.midY() < rule.midY() - kCompanionRuleDistance &&
            std::fabs(other.minX() - rule.minX()) <= kCompanionRuleSlack &&
            std::fabs(other.maxX() - rule.maxX()) <= kCompanionRuleSlack) {
            return true;
        }
    }
    double covered = std::min(rule.maxX(), block.maxX()) - std::max(rule.minX(), block.minX());
    return covered >= block.width() / 2;
}

}  // namespace

std::int64_t captionLineCount(const std::vector<Rect>& lines, const std::vector<Rect>& rules) {
    const auto n = static_cast<std::int64_t>(lines.size());
    if (n < 2) return n;
    Rect block = Rect::null();
    for (const Rect& line : lines) block = block.united(line);
    std::vector<Rect> candidates;
    for (const Rect& rule : rules) {
        if (overlapsHorizontally(rule, block) && rule.midY() < lines.front().minY() && rule.midY() > block.minY()) {
            candidates.push_back(rule);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Rect& a, const Rect& b) { return a.midY() > b.midY(); });
    for (const Rect& rule : candidates) {
        if (!ruleQualifies(rule, rules, block)) continue;
        std::int64_t k = 0;
        while (k < n && lines[static_cast<std::size_t>(k)].midY() > rule.midY()) ++k;
        if (k == n || k == 0) continue;
        bool allBelow = std::all_of(lines.begin() + k, lines.end(), [&](const Rect& l) { return l.midY() < rule.midY(); });
        if (!allBelow) continue;
        return k;
    }
    return n;
}

bool isFigureText(const TextBlock& block, std::optional<double> bodyTextSize) {
    if (block.lines.empty()) return false;
    std::vector<double> sizes;
    for (const TextLine& line : block.lines) {
        const Rect& r = line.rect;
        double size = r.height() > 2 * r.width() ? r.width() : r.height();
        if (size > 0) sizes.push_back(size);
    }
    if (bodyTextSize && !sizes.empty() && upperMedian(sizes) <= kSmallTextShare * *bodyTextSize) return true;
    std::vector<std::int64_t> lengths;
    for (const TextLine& line : block.lines) lengths.push_back(line.length);
    return upperMedian(lengths) < kShortLineLength;
}

Rect absorbFigureText(std::optional<Rect> captionBox, const std::vector<TextBlock>& blocks,
                      const std::vector<Rect>& obstacles, std::optional<double> bodyTextSize, Rect region) {
    enum class Side { none, below, above };
    Side side = Side::none;
    if (captionBox) side = captionBox->midY() < region.midY() ? Side::below : Side::above;
    std::vector<bool> absorbed(blocks.size(), false);
    bool grew = true;
    while (grew) {
        grew = false;
        Rect box = region.insetBy(-kFigureTextReach, -kFigureTextReach);
        if (side == Side::below) {
            double bottom = std::max(box.minY(), std::min(region.minY(), captionBox->maxY()));
            box = Rect(box.minX(), bottom, box.width(), box.maxY() - bottom);
        } else if (side == Side::above) {
            double top = std::min(box.maxY(), std::max(region.maxY(), captionBox->minY()));
            box = Rect(box.minX(), box.minY(), box.width(), top - box.minY());
        }
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if (absorbed[b] || blocks[b].lines.empty()) continue;
            const auto& lines = blocks[b].lines;
            bool inside = std::all_of(lines.begin(), lines.end(), [&](const TextLine& l) { return box.contains(l.rect); });
            if (!inside) continue;
            bool blocked = std::any_of(lines.begin(), lines.end(), [&](const TextLine& l) {
                return std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return o.intersects(l.rect); });
            });
            if (blocked || !isFigureText(blocks[b], bodyTextSize)) continue;
            absorbed[b] = true;
            grew = true;
            for (const TextLine& l : lines) region = region.united(l.rect);
        }
    }
    return region;
}

}  // namespace quillar::PDFFigureRegionDetector
