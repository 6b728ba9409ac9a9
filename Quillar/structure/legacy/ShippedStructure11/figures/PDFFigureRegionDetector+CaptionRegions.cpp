// Which page area belongs to which caption, as version 11 decided: nearest clusters on the caption's side in two
// passes, frames of rules for algorithms and leftover tables, and the clusters nobody claimed.
#include "Quillar/structure/legacy/ShippedStructure11/figures/PDFFigureRegionDetector.h"

#include <algorithm>
#include <cmath>

namespace quillar::ShippedStructure11::PDFFigureRegionDetector {

namespace {

constexpr double kSideTolerance = 24;
constexpr double kClaimDistance = 160;
constexpr double kFirstRuleDistance = 40;
constexpr double kRuleEdgeTolerance = 14;
constexpr double kMinimumRuleRegionHeight = 24;
constexpr double kContainmentSlack = 2;

bool overlapsHorizontally(const Rect& a, const Rect& b) {
    return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX());
}

// The caption's region from a cluster it claimed: from the caption's edge to the cluster's far edge when the cluster
// lies on one side, else the cluster itself.
Rect regionFromCluster(const Rect& cluster, const Rect& caption) {
    if (cluster.minY() >= caption.maxY() - kSideTolerance)
        return {cluster.minX(), caption.maxY(), cluster.width(), cluster.maxY() - caption.maxY()};
    if (cluster.maxY() <= caption.minY() + kSideTolerance)
        return {cluster.minX(), cluster.minY(), cluster.width(), caption.minY() - cluster.minY()};
    return cluster;
}

}  // namespace

std::optional<Rect> claimNearestCluster(ClaimableClusters& claimable, std::int64_t page, bool lookBelow,
                                        const Rect& captionBox) {
    auto entry = claimable.find(page);
    if (entry == claimable.end()) return std::nullopt;
    std::vector<Rect>& clusters = entry->second;
    std::optional<Rect> winner;
    double best = 0;
    for (const Rect& cluster : clusters) {
        if (!overlapsHorizontally(cluster, captionBox)) continue;
        double gap = 0;
        if (lookBelow) {
            if (!(cluster.maxY() <= captionBox.minY() + kSideTolerance)) continue;
            gap = captionBox.minY() - cluster.maxY();
        } else {
            if (!(cluster.minY() >= captionBox.maxY() - kSideTolerance)) continue;
            gap = cluster.minY() - captionBox.maxY();
        }
        if (!(gap <= kClaimDistance)) continue;
        double rank = std::max(gap, 0.0);
        if (!winner || rank < best) {
            winner = cluster;
            best = rank;
        }
    }
    if (!winner) return std::nullopt;
    std::erase(clusters, *winner);
    if (clusters.empty()) claimable.erase(entry);
    return winner;
}

std::optional<Rect> ruleRegionOnSide(const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions,
                                     bool lookBelow, const Rect& captionBox) {
    std::vector<Rect> candidates;
    for (const Rect& rule : rules) {
        if (!overlapsHorizontally(rule, captionBox)) continue;
        bool onSide = lookBelow ? rule.maxY() <= captionBox.minY() + kSideTolerance
                                : rule.minY() >= captionBox.maxY() - kSideTolerance;
        if (onSide) candidates.push_back(rule);
    }
    if (candidates.empty()) return std::nullopt;
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Rect& a, const Rect& b) {
        return lookBelow ? a.midY() > b.midY() : a.midY() < b.midY();
    });
    const Rect first = candidates.front();
    double firstDistance = lookBelow ? captionBox.minY() - first.maxY() : first.minY() - captionBox.maxY();
    if (!(firstDistance <= kFirstRuleDistance)) return std::nullopt;

    std::optional<double> limit;
    for (const Rect& other : otherCaptions) {
        if (!overlapsHorizontally(other, captionBox)) continue;
        if (lookBelow && other.maxY() < captionBox.minY()) {
            if (!limit || other.maxY() > *limit) limit = other.maxY();
        } else if (!lookBelow && other.minY() > captionBox.maxY()) {
            if (!limit || other.minY() < *limit) limit = other.minY();
        }
    }

    std::size_t far = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        const Rect& rule = candidates[i];
        if (std::abs(rule.minX() - first.minX()) > kRuleEdgeTolerance ||
            std::abs(rule.maxX() - first.maxX()) > kRuleEdgeTolerance)
            continue;
        if (limit && (lookBelow ? rule.midY() < *limit : rule.midY() > *limit)) break;
        far = i;
    }
    if (far == 0) return std::nullopt;
    const Rect& farRule = candidates[far];
    double y = lookBelow ? farRule.minY() : captionBox.maxY();
    double height = lookBelow ? captionBox.minY() - farRule.minY() : farRule.maxY() - captionBox.maxY();
    if (!(height >= kMinimumRuleRegionHeight)) return std::nullopt;
    double minX = std::min(first.minX(), farRule.minX());
    double maxX = std::max(first.maxX(), farRule.maxX());
    return Rect(minX, y, maxX - minX, height);
}

std::optional<Rect> ruleRegion(const Caption& caption, const std::map<std::int64_t, PageGraphics>& graphics,
                               const std::vector<Caption>& captions) {
    auto page = graphics.find(caption.page);
    if (page == graphics.end() || page->second.rules.empty()) return std::nullopt;
    std::vector<Rect> others;
    for (const Caption& other : captions) {
        if (other.page == caption.page && other.id != caption.id) others.push_back(other.bbox);
    }
    if (auto below = ruleRegionOnSide(page->second.rules, others, true, caption.bbox)) return below;
    return ruleRegionOnSide(page->second.rules, others, false, caption.bbox);
}

Regions regions(const std::map<std::int64_t, PageGraphics>& graphics, const std::vector<Caption>& captions) {
    ClaimableClusters claimable;
    for (const auto& [page, pageGraphics] : graphics) {
        if (!pageGraphics.clusters.empty()) claimable[page] = pageGraphics.clusters;
    }
    Regions result;
    std::vector<const Caption*> pending;
    for (const Caption& caption : captions) {
        if (caption.label == CaptionLabel::algorithm) {
            if (auto region = ruleRegion(caption, graphics, captions)) {
                result.captioned[caption.id] = *region;
                continue;
            }
        }
        pending.push_back(&caption);
    }

    for (bool swapped : {false, true}) {
        std::vector<const Caption*> unclaimed;
        for (const Caption* caption : pending) {
            bool lookBelow = (caption->label != CaptionLabel::figure) != swapped;
            auto cluster = claimNearestCluster(claimable, caption->page, lookBelow, caption->bbox);
            if (!cluster) {
                unclaimed.push_back(caption);
                continue;
            }
            result.captioned[caption->id] = regionFromCluster(*cluster, caption->bbox);
        }
        pending = std::move(unclaimed);
    }
    for (const Caption* caption : pending) {
        if (caption->label != CaptionLabel::table) continue;
        if (auto region = ruleRegion(*caption, graphics, captions)) result.captioned[caption->id] = *region;
    }

    std::map<std::int64_t, std::vector<Rect>> claimedByPage;
    for (const Caption& caption : captions) {
        auto region = result.captioned.find(caption.id);
        if (region != result.captioned.end()) claimedByPage[caption.page].push_back(region->second);
    }
    for (const auto& [page, clusters] : claimable) {
        const auto& claimed = claimedByPage[page];
        std::vector<Rect> free;
        for (const Rect& cluster : clusters) {
            bool inside = std::any_of(claimed.begin(), claimed.end(), [&](const Rect& box) {
                return box.insetBy(-kContainmentSlack, -kContainmentSlack).contains(cluster);
            });
            if (!inside) free.push_back(cluster);
        }
        if (!free.empty()) result.uncaptioned[page] = std::move(free);
    }
    return result;
}

}  // namespace quillar::ShippedStructure11::PDFFigureRegionDetector
