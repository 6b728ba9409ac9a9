// Decides which region of its page each caption labels: the drawing above a figure caption, the table under a table
// caption, the ruled block of an algorithm, side-by-side panels of one figure. Captions are matched page by page with
// a small cost model and a document-wide vote on whether tables and schemes sit above or below their captions;
// clusters no caption claims come back as uncaptioned regions.
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillar::PDFFigureRegionDetector {

namespace {

constexpr double kCaptionOverlapAllowance = 24;
constexpr double kFirstRuleDistance = 40;
constexpr double kLimitSlack = 3;
constexpr double kRuleSideSlack = 14;
constexpr double kMinimumRuledSpan = 24;
constexpr double kClusterReach = 160;
constexpr double kPanelGap = 48;
constexpr double kMinimumPiece = 40;
constexpr std::size_t kExhaustiveCaptionLimit = 10;

double area(const Rect& r) { return r.isNull() ? 0 : r.width() * r.height(); }

bool overlapsHorizontally(const Rect& a, const Rect& b) {
    return std::min(a.maxX(), b.maxX()) > std::max(a.minX(), b.minX());
}

double costOf(const Candidate& c, std::optional<bool> tableVote, std::optional<bool> schemeVote) {
    switch (c.label) {
    case CaptionLabel::table: return c.gap + (tableVote && *tableVote != c.below ? 12 : 0);
    case CaptionLabel::scheme: return c.gap + (schemeVote && *schemeVote != c.below ? 12 : 0);
    case CaptionLabel::figure: return c.gap + (c.below ? 200 : 0) + (c.cluster ? 0 : 60);
    case CaptionLabel::algorithm: return c.gap + (c.below ? 0 : 200) + (c.cluster ? 0 : 60);
    }
    return c.gap;
}

// The chosen candidates with their regions carved around the rule-bounded ones; none when the choice is invalid.
std::optional<std::vector<std::optional<Candidate>>> validated(std::vector<std::optional<Candidate>> chosen) {
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        if (!chosen[j] || !chosen[j]->cluster) continue;
        Candidate& J = *chosen[j];
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            if (k == j || !chosen[k]) continue;
            const Candidate& K = *chosen[k];
            if (K.cluster) {
                if (*K.cluster == *J.cluster) return std::nullopt;
            } else if (K.region.intersects(J.region)) {
                auto piece = carve(J.region, K.region, J.below, J.caption, 0.25);
                if (!piece) return std::nullopt;
                J.region = *piece;
            }
        }
    }
    for (std::size_t a = 0; a < chosen.size(); ++a) {
        for (std::size_t b = a + 1; b < chosen.size(); ++b) {
            if (chosen[a] && chosen[b] && mostlyOverlap(chosen[a]->region, chosen[b]->region)) return std::nullopt;
        }
    }
    return chosen;
}

struct Search {
    const std::vector<std::vector<Candidate>>& lists;
    std::optional<bool> tableVote, schemeVote;
    std::vector<std::optional<Candidate>> current;
    std::vector<std::optional<Candidate>> best;
    std::size_t bestCount = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    bool found = false;

    void run(std::size_t index, std::size_t matched, double cost) {
        if (matched + (lists.size() - index) < bestCount) return;
        if (index == lists.size()) {
            if (found && (matched < bestCount || (matched == bestCount && !(cost < bestCost)))) return;
            if (auto valid = validated(current)) {
                best = std::move(*valid);
                bestCount = matched;
                bestCost = cost;
                found = true;
            }
            return;
        }
        for (const Candidate& candidate : lists[index]) {
            if (candidate.cluster && clusterUsed(*candidate.cluster, index)) continue;
            current[index] = candidate;
            run(index + 1, matched + 1, cost + costOf(candidate, tableVote, schemeVote));
        }
        current[index].reset();
        run(index + 1, matched, cost);
    }

    bool clusterUsed(const Rect& cluster, std::size_t before) const {
        for (std::size_t i = 0; i < before; ++i) {
            if (current[i] && current[i]->cluster && *current[i]->cluster == cluster) return true;
        }
        return false;
    }
};

// The largest side piece of a working rectangle around a claimed region that is at least 40 × 40 and keeps half of it.
std::optional<Rect> freePiece(const Rect& working, const Rect& claimed) {
    std::optional<Rect> best;
    for (const Rect& piece : {Rect(working.minX(), std::max(claimed.maxY(), working.minY()), working.width(),
                                   working.maxY() - std::max(claimed.maxY(), working.minY())),
                              Rect(working.minX(), working.minY(), working.width(),
                                   std::min(claimed.minY(), working.maxY()) - working.minY()),
                              Rect(working.minX(), working.minY(), std::min(claimed.minX(), working.maxX()) - working.minX(),
                                   working.height()),
                              Rect(std::max(claimed.maxX(), working.minX()), working.minY(),
                                   working.maxX() - std::max(claimed.maxX(), working.minX()), working.height())}) {
        if (piece.size.width < kMinimumPiece || piece.size.height < kMinimumPiece) continue;
        if (area(piece) < area(working) / 2) continue;
        if (!best || area(piece) > area(*best)) best = piece;
    }
    return best;
}

std::vector<Rect> otherCaptionBoxes(const std::vector<Caption>& pageCaptions, std::size_t self) {
    std::vector<Rect> boxes;
    for (std::size_t i = 0; i < pageCaptions.size(); ++i) {
        if (i != self) boxes.push_back(pageCaptions[i].bbox);
    }
    return boxes;
}

}  // namespace

bool mostlyOverlap(const Rect& a, const Rect& b) {
    Rect overlap = a.intersection(b);
    if (overlap.isNull()) return false;
    double smaller = std::min(area(a), area(b));
    return smaller > 0 && area(overlap) > smaller / 2;
}

Rect reachCaption(const Rect& r, const Rect& c) {
    if (r.minY() >= c.maxY() - kCaptionOverlapAllowance) return Rect(r.minX(), c.maxY(), r.width(), r.maxY() - c.maxY());
    if (r.maxY() <= c.minY() + kCaptionOverlapAllowance) return Rect(r.minX(), r.minY(), r.width(), c.minY() - r.minY());
    return r;
}

std::optional<std::pair<Rect, double>> ruledRegion(const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions,
                                                   bool below, const std::vector<Rect>& clusters, const Rect& c,
                                                   double tolerance) {
    std::vector<Rect> side;
    for (const Rect& rule : rules) {
        if (!overlapsHorizontally(rule, c)) continue;
        if (below ? rule.maxY() <= c.minY() + tolerance : rule.minY() >= c.maxY() - tolerance) side.push_back(rule);
    }
    if (side.empty()) return std::nullopt;
    std::stable_sort(side.begin(), side.end(),
                     [&](const Rect& a, const Rect& b) { return below ? a.midY() > b.midY() : a.midY() < b.midY(); });
    const Rect first = side.front();
    double gap = below ? c.minY() - first.maxY() : first.minY() - c.maxY();
    if (gap > kFirstRuleDistance) return std::nullopt;

    std::optional<double> limit;
    for (const Rect& box : otherCaptions) {
        if (!overlapsHorizontally(box, c)) continue;
        if (below && box.maxY() < c.minY()) limit = std::max(limit.value_or(box.maxY()), box.maxY());
        if (!below && box.minY() > c.maxY()) limit = std::min(limit.value_or(box.minY()), box.minY());
    }
    auto beyondLimit = [&](const Rect& rule) {
        return limit && (below ? rule.midY() < *limit - kLimitSlack : rule.midY() > *limit + kLimitSlack);
    };
    if (beyondLimit(first)) return std::nullopt;

    std::vector<Rect> collected{first};
    for (std::size_t i = 1; i < side.size(); ++i) {
        const Rect& rule = side[i];
        if (std::fabs(rule.minX() - first.minX()) > kRuleSideSlack || std::fabs(rule.maxX() - first.maxX()) > kRuleSideSlack) {
            continue;
        }
        if (beyondLimit(rule)) break;
        bool crossesDrawing = std::any_of(clusters.begin(), clusters.end(), [&](const Rect& k) {
            if (!(k.minY() < rule.minY() - 2 && k.maxY() > rule.maxY() + 2)) return false;
            if (!(std::min(k.maxX(), rule.maxX()) - std::max(k.minX(), rule.minX()) > rule.width() / 2)) return false;
            Rect widened = k.insetBy(-1, -1);
            return std::none_of(collected.begin(), collected.end(), [&](const Rect& r) { return r.intersects(widened); });
        });
        if (crossesDrawing) break;
        collected.push_back(rule);
    }
    const Rect last = collected.back();
    if (collected.size() == 1) return std::nullopt;
    double span = below ? c.minY() - last.minY() : last.maxY() - c.maxY();
    if (span < kMinimumRuledSpan) return std::nullopt;
    double x0 = std::min(first.minX(), last.minX()), x1 = std::max(first.maxX(), last.maxX());
    Rect region = below ? Rect(x0, last.minY(), x1 - x0, c.minY() - last.minY())
                        : Rect(x0, c.maxY(), x1 - x0, last.maxY() - c.maxY());
    return std::pair{region, gap};
}

std::vector<Candidate> candidatesForCaption(const Caption& caption, const std::vector<Rect>& clusters,
                                            const std::vector<Rect>& rules, const std::vector<Rect>& otherCaptions) {
    const Rect& c = caption.bbox;
    std::vector<Candidate> result;
    const bool belowFirst = isTableOrAlgorithm(caption.label);
    for (bool below : {belowFirst, !belowFirst}) {
        std::optional<Candidate> fromCluster;
        double bestDistance = 0;
        for (const Rect& k : clusters) {
            if (!overlapsHorizontally(k, c)) continue;
            bool onSide = below ? k.maxY() <= c.minY() + kCaptionOverlapAllowance
                                : k.minY() >= c.maxY() - kCaptionOverlapAllowance;
            if (!onSide) continue;
            double distance = below ? c.minY() - k.maxY() : k.minY() - c.maxY();
            if (distance > kClusterReach) continue;
            bool blocked = std::any_of(otherCaptions.begin(), otherCaptions.end(), [&](const Rect& o) {
                if (!overlapsHorizontally(o, c) || !overlapsHorizontally(o, k)) return false;
                double mid = o.midY();
                return below ? (k.maxY() < mid && mid < c.minY()) : (c.maxY() < mid && mid < k.minY());
            });
            if (blocked) continue;
            double effective = std::max(0.0, distance);
            if (!fromCluster || effective < bestDistance) {
                bestDistance = effective;
                fromCluster = Candidate{reachCaption(k, c), effective, below, k, c, caption.label};
            }
        }
        if (caption.label == CaptionLabel::table) {
            std::optional<Candidate> ruled;
            if (auto found = ruledRegion(rules, otherCaptions, below, clusters, c, 3)) {
                ruled = Candidate{found->first, std::max(0.0, found->second), below, std::nullopt, c, caption.label};
            }
            if (fromCluster && ruled) {
                const Rect& k = *fromCluster->cluster;
                double shared = area(k.intersection(ruled->region));
                if (shared >= area(k) / 2 && shared > 0) {
                    result.push_back({fromCluster->region.united(ruled->region), std::min(fromCluster->gap, ruled->gap),
                                      below, k, c, caption.label});
                } else if (shared > 0) {
                    result.push_back(*ruled);
                } else {
                    result.push_back(ruled->gap <= fromCluster->gap ? *ruled : *fromCluster);
                }
            } else if (fromCluster) {
                result.push_back(*fromCluster);
            } else if (ruled) {
                result.push_back(*ruled);
            }
        } else if (fromCluster) {
            result.push_back(*fromCluster);
        }
    }
    if (result.empty() && caption.label == CaptionLabel::figure) {
        if (auto found = ruledRegion(rules, otherCaptions, false, clusters, c, 3)) {
            bool wideEnough = found->first.width() >= c.width() / 2;
            bool clear = std::none_of(clusters.begin(), clusters.end(), [&](const Rect& k) { return k.intersects(found->first); });
            if (wideEnough && clear) {
                result.push_back({found->first, std::max(0.0, found->second), false, std::nullopt, c, caption.label});
            }
        }
    }
    return result;
}

std::optional<bool> directionVote(const std::vector<std::vector<Candidate>>& lists) {
    std::size_t below = 0, above = 0;
    for (const auto& list : lists) {
        if (list.size() != 1) continue;
        (list.front().below ? below : above) += 1;
    }
    if (below == above) return std::nullopt;
    return below > above;
}

std::vector<std::optional<Candidate>> assignCandidates(const std::vector<std::vector<Candidate>>& lists,
                                                       std::optional<bool> tableVote, std::optional<bool> schemeVote) {
    std::vector<std::optional<Candidate>> none(lists.size());
    if (lists.size() <= kExhaustiveCaptionLimit) {
        Search search{lists, tableVote, schemeVote, none, none};
        search.run(0, 0, 0);
        return search.found ? search.best : none;
    }
    std::vector<std::optional<Candidate>> assignment = none;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::optional<std::vector<std::optional<Candidate>>> bestTry;
        double bestCost = 0;
        for (const Candidate& candidate : lists[i]) {
            auto trial = assignment;
            trial[i] = candidate;
            auto valid = validated(std::move(trial));
            double cost = costOf(candidate, tableVote, schemeVote);
            if (valid && (!bestTry || cost < bestCost)) {
                bestTry = std::move(valid);
                bestCost = cost;
            }
        }
        if (bestTry) assignment = std::move(*bestTry);
    }
    return assignment;
}

std::optional<Rect> carve(const Rect& r, const Rect& o, bool below, std::optional<Rect> caption, double minimumFraction) {
    if (!r.intersects(o)) return r;
    auto piece = [](double x0, double y0, double x1, double y1) -> std::optional<Rect> {
        if (x1 - x0 > 0 && y1 - y0 > 0) return Rect(x0, y0, x1 - x0, y1 - y0);
        return std::nullopt;
    };
    auto above = piece(r.minX(), std::max(o.maxY(), r.minY()), r.maxX(), r.maxY());
    auto under = piece(r.minX(), r.minY(), r.maxX(), std::min(o.minY(), r.maxY()));
    auto left = piece(r.minX(), r.minY(), std::min(o.minX(), r.maxX()), r.maxY());
    auto right = piece(std::max(o.maxX(), r.minX()), r.minY(), r.maxX(), r.maxY());
    std::vector<std::optional<Rect>> considered;
    if (!caption || caption->isNull()) {
        considered = {above, under, left, right};
    } else {
        considered.push_back(below ? above : under);
        if (left && overlapsHorizontally(*left, *caption)) considered.push_back(left);
        if (right && overlapsHorizontally(*right, *caption)) considered.push_back(right);
    }
    std::optional<Rect> best;
    for (const auto& p : considered) {
        if (!p || p->width() < kMinimumPiece || p->height() < kMinimumPiece) continue;
        if (area(*p) < minimumFraction * area(r)) continue;
        if (!best || area(*p) > area(*best)) best = p;
    }
    return best;
}

namespace {

struct PageRun {
    std::vector<Caption> captions;       // in input order
    std::vector<Rect> available;         // clusters not claimed yet
    std::vector<Rect> claimed;           // regions given to captions
};

// Panels beside the chosen cluster that belong to the same figure (the caption centred under the middle third).
void extendWithPanels(Candidate& chosen, std::size_t self, std::vector<std::optional<Candidate>>& all, PageRun& run,
                      const std::vector<Caption>& captions) {
    const Rect c = chosen.caption;
    Rect unionOfPanels = *chosen.cluster;
    Rect region = chosen.region;
    std::vector<Rect> added;
    bool took = true;
    while (took) {
        took = false;
        for (const Rect& k : run.available) {
            if (std::find(added.begin(), added.end(), k) != added.end()) continue;
            double distance = chosen.below ? c.minY() - k.maxY() : k.minY() - c.maxY();
            if (distance < -24 || distance > kClusterReach) continue;
            double gap = std::max(k.minX() - unionOfPanels.maxX(), unionOfPanels.minX() - k.maxX());
            if (gap < 0 || gap > kPanelGap) continue;
            double shared = std::min(k.maxY(), unionOfPanels.maxY()) - std::max(k.minY(), unionOfPanels.minY());
            if (!(shared > std::min(k.height(), unionOfPanels.height()) / 2)) continue;
            Rect grown = region.united(reachCaption(k, c));
            bool clash = std::any_of(run.claimed.begin(), run.claimed.end(), [&](const Rect& r) { return mostlyOverlap(grown, r); });
            for (std::size_t i = 0; i < all.size() && !clash; ++i) {
                if (i != self && all[i] && mostlyOverlap(grown, all[i]->region)) clash = true;
            }
            for (const Caption& other : captions) {
                if (!(other.bbox == c) && grown.intersects(other.bbox)) clash = true;
            }
            if (clash) continue;
            added.push_back(k);
            unionOfPanels = unionOfPanels.united(k);
            region = grown;
            took = true;
            break;
        }
    }
    if (added.empty()) return;
    double third = unionOfPanels.width() / 3;
    if (c.midX() < unionOfPanels.minX() + third || c.midX() > unionOfPanels.maxX() - third) return;
    chosen.region = region;
    std::erase_if(run.available, [&](const Rect& k) { return std::find(added.begin(), added.end(), k) != added.end(); });
}

}  // namespace

CaptionRegions captionRegions(const std::map<std::int64_t, PageGraphics>& graphics, const std::vector<Caption>& captions) {
    static const PageGraphics kNoGraphics;
    auto graphicsOf = [&](std::int64_t page) -> const PageGraphics& {
        auto found = graphics.find(page);
        return found == graphics.end() ? kNoGraphics : found->second;
    };
    std::map<std::int64_t, PageRun> runs;
    for (const auto& [page, g] : graphics) runs[page].available = g.clusters;
    for (const Caption& caption : captions) runs[caption.page].captions.push_back(caption);

    CaptionRegions result;
    // Algorithm captions take the ruled block around them first.
    std::map<std::int64_t, std::vector<std::size_t>> remaining;
    for (auto& [page, run] : runs) {
        const PageGraphics& g = graphicsOf(page);
        for (std::size_t i = 0; i < run.captions.size(); ++i) {
            const Caption& caption = run.captions[i];
            if (caption.label == CaptionLabel::algorithm && !g.rules.empty()) {
                auto others = otherCaptionBoxes(run.captions, i);
                auto found = ruledRegion(g.rules, others, true, run.available, caption.bbox, 24);
                if (!found) found = ruledRegion(g.rules, others, false, run.available, caption.bbox, 24);
                if (found) {
                    result.regions[caption.id] = found->first;
                    run.claimed.push_back(found->first);
                    continue;
                }
            }
            remaining[page].push_back(i);
        }
    }

    std::map<std::int64_t, std::vector<std::vector<Candidate>>> candidates;
    std::vector<std::vector<Candidate>> tableLists, schemeLists;
    for (const auto& [page, indices] : remaining) {
        PageRun& run = runs[page];
        const PageGraphics& g = graphicsOf(page);
        for (std::size_t i : indices) {
            auto list = candidatesForCaption(run.captions[i], g.clusters, g.rules, otherCaptionBoxes(run.captions, i));
            std::erase_if(list, [&](const Candidate& c) {
                return std::any_of(run.claimed.begin(), run.claimed.end(), [&](const Rect& r) { return mostlyOverlap(c.region, r); });
            });
            if (run.captions[i].label == CaptionLabel::table) tableLists.push_back(list);
            if (run.captions[i].label == CaptionLabel::scheme) schemeLists.push_back(list);
            candidates[page].push_back(std::move(list));
        }
    }
    const auto tableVote = directionVote(tableLists);
    const auto schemeVote = directionVote(schemeLists);

    for (const auto& [page, indices] : remaining) {
        PageRun& run = runs[page];
        auto chosen = assignCandidates(candidates[page], tableVote, schemeVote);
        for (const auto& c : chosen) {
            if (c && c->cluster) std::erase(run.available, *c->cluster);
        }
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            auto& c = chosen[j];
            if (c && c->cluster && (c->label == CaptionLabel::figure || c->label == CaptionLabel::scheme)) {
                extendWithPanels(*c, j, chosen, run, run.captions);
            }
        }
        for (std::size_t j = 0; j < chosen.size(); ++j) {
            if (!chosen[j]) continue;
            result.regions[run.captions[indices[j]].id] = chosen[j]->region;
            run.claimed.push_back(chosen[j]->region);
        }
    }

    for (const auto& [page, run] : runs) {
        const PageGraphics& g = graphicsOf(page);
        std::vector<Rect> survivors;
        for (const Rect& cluster : run.available) {
            if (std::find(g.beyondPage.begin(), g.beyondPage.end(), cluster) != g.beyondPage.end()) continue;
            std::optional<Rect> working = cluster;
            for (const Rect& claimed : run.claimed) {
                if (!working) break;
                if (claimed.insetBy(-2, -2).contains(*working)) {
                    working.reset();
                } else if (claimed.intersects(*working)) {
                    working = freePiece(*working, claimed);
                }
            }
            if (working) survivors.push_back(*working);
        }
        if (!survivors.empty()) result.uncaptioned[page] = std::move(survivors);
    }
    return result;
}

}  // namespace quillar::PDFFigureRegionDetector
