// Turns the paint of pages into page graphics: clusters of paint that may be figures, horizontal rules, and the
// clusters that lie mostly off the page or under a hiding clip. Rules repeated at the top or bottom edge of many
// pages (header and footer rules) are found across the document and left out first.
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"

#include "Platform/pdfcontent/PDFContentDocument.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <unordered_map>

namespace quillar::PDFFigureRegionDetector {

namespace {

constexpr double kThinRuleHeight = 2.5;
constexpr double kRuleRowTolerance = 0.75;
constexpr double kRuleJoinGap = 1.5;
constexpr double kMinimumRuleWidth = 60;
constexpr double kMinimumCluster = 40;
constexpr double kClusterReach = 16;
constexpr double kBackgroundShare = 0.85;
constexpr double kFrameShare = 0.04;

double area(const Rect& r) { return r.isNull() ? 0 : r.width() * r.height(); }

bool hasPositiveSize(const std::optional<Rect>& box) {
    return box && !box->isNull() && box->width() > 0 && box->height() > 0;
}

std::optional<std::int64_t> roundedInteger(double value) {
    double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded >= 9.2e18 || rounded <= -9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// Rule order: top to bottom, then left to right.
bool topThenLeft(const Rect& a, const Rect& b) {
    if (a.midY() != b.midY()) return a.midY() > b.midY();
    return a.minX() < b.minX();
}

// The paint kept from one scanned page: finite rectangles smaller than 85% of the page.
PaintOps keptPaint(const PaintOps& paint, double pageArea) {
    PaintOps kept;
    for (std::size_t i = 0; i < paint.rects.size(); ++i) {
        const Rect& r = paint.rects[i];
        if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
            !std::isfinite(r.size.height)) {
            continue;
        }
        if (!(area(r) < kBackgroundShare * pageArea)) continue;
        kept.rects.push_back(r);
        kept.hidden.push_back(i < paint.hidden.size() && paint.hidden[i]);
    }
    return kept;
}

struct PageRecord {
    std::int64_t page = 0;
    std::vector<Rect> rules;
    Rect mediaBox;
    double area = 0;
    std::optional<PaintOps> retained;
};

bool liesOnFurniture(const Rect& r, const std::vector<Rect>& furniture) {
    if (r.height() > kThinRuleHeight) return false;
    for (const Rect& rule : furniture) {
        if (std::fabs(r.midY() - rule.midY()) <= 1 && r.minX() >= rule.minX() - 1 && r.maxX() <= rule.maxX() + 1) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<RulePlace> rulePlace(const Rect& rule) {
    auto minX = roundedInteger(rule.minX()), maxX = roundedInteger(rule.maxX()), midY = roundedInteger(rule.midY());
    if (!minX || !maxX || !midY) return std::nullopt;
    return RulePlace{*minX, *maxX, *midY};
}

std::vector<Rect> horizontalRules(const std::vector<Rect>& rects) {
    std::vector<Rect> thin;
    for (const Rect& r : rects) {
        if (!r.isNull() && r.height() <= kThinRuleHeight && r.width() > 0) thin.push_back(r.standardized());
    }
    std::stable_sort(thin.begin(), thin.end(), [](const Rect& a, const Rect& b) {
        if (a.midY() != b.midY()) return a.midY() > b.midY();
        if (a.minX() != b.minX()) return a.minX() < b.minX();
        return a.maxX() < b.maxX();
    });
    std::vector<std::vector<Rect>> rows;
    for (const Rect& r : thin) {
        if (!rows.empty() && rows.back().front().midY() - r.midY() <= kRuleRowTolerance) {
            rows.back().push_back(r);
        } else {
            rows.push_back({r});
        }
    }
    std::vector<Rect> rules;
    for (auto& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const Rect& a, const Rect& b) {
            if (a.minX() != b.minX()) return a.minX() < b.minX();
            return a.maxX() < b.maxX();
        });
        Rect running = row.front();
        for (std::size_t i = 1; i < row.size(); ++i) {
            if (row[i].minX() - running.maxX() <= kRuleJoinGap) {
                running = running.united(row[i]);
            } else {
                if (running.width() >= kMinimumRuleWidth) rules.push_back(running);
                running = row[i];
            }
        }
        if (running.width() >= kMinimumRuleWidth) rules.push_back(running);
    }
    std::stable_sort(rules.begin(), rules.end(), topThenLeft);
    return rules;
}

std::vector<Rect> furnitureRules(const std::vector<std::vector<Rect>>& rulesByPage, const std::vector<Rect>& mediaBoxes) {
    const std::size_t pages = rulesByPage.size();
    if (pages < 3) return {};
    struct Count {
        std::size_t pages = 0;
        Rect rect;
    };
    std::vector<std::unordered_map<RulePlace, Rect>> places(pages);
    std::unordered_map<RulePlace, Count> counts;
    std::vector<RulePlace> countOrder;
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<RulePlace> order;
        for (const Rect& rule : rulesByPage[p]) {
            auto place = rulePlace(rule);
            if (!place) continue;
            if (places[p].emplace(*place, rule).second) order.push_back(*place);
        }
        std::optional<Rect> media = p < mediaBoxes.size() && !mediaBoxes[p].isNull() ? std::optional(mediaBoxes[p])
                                                                                      : std::nullopt;
        for (const RulePlace& place : order) {
            const Rect& rule = places[p].at(place);
            bool counts_ = true;
            if (media && media->height() > 0) {
                double relative = (rule.midY() - media->minY()) / media->height();
                counts_ = (relative >= 0 && relative <= 0.12) || (relative >= 0.88 && relative <= 1);
            }
            if (!counts_) continue;
            auto [it, inserted] = counts.try_emplace(place, Count{0, rule});
            if (inserted) countOrder.push_back(place);
            ++it->second.pages;
        }
    }
    const auto threshold = std::max<std::size_t>(3, static_cast<std::size_t>(std::ceil(0.4 * static_cast<double>(pages))));
    std::vector<std::pair<RulePlace, Rect>> kept;
    for (const RulePlace& place : countOrder) {
        const Count& count = counts.at(place);
        if (count.pages < threshold) continue;
        std::size_t present = 0, paired = 0;
        for (std::size_t p = 0; p < pages; ++p) {
            auto found = places[p].find(place);
            if (found == places[p].end()) continue;
            ++present;
            const Rect& own = found->second;
            for (const Rect& other : rulesByPage[p]) {
                if (rulePlace(other) == place) continue;
                double dy = std::fabs(other.midY() - own.midY());
                if (dy >= 6 && dy <= 40 && std::fabs(other.minX() - own.minX()) <= 14 &&
                    std::fabs(other.maxX() - own.maxX()) <= 14) {
                    ++paired;
                    break;
                }
            }
        }
        if (present >= 2 * paired) kept.emplace_back(place, count.rect);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        if (a.first.midY != b.first.midY) return a.first.midY > b.first.midY;
        if (a.first.minX != b.first.minX) return a.first.minX < b.first.minX;
        return a.first.maxX < b.first.maxX;
    });
    std::vector<Rect> result;
    for (const auto& [place, rect] : kept) result.push_back(rect);
    return result;
}

std::vector<Rect> shrinkFrames(const std::vector<Rect>& rects, double referenceArea) {
    std::vector<Rect> shrunk = rects;
    if (!(referenceArea > 0)) return shrunk;
    std::vector<std::size_t> frames;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (area(rects[i]) >= kFrameShare * referenceArea) frames.push_back(i);
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [&](std::size_t a, std::size_t b) { return area(rects[a]) < area(rects[b]); });
    for (std::size_t f : frames) {
        std::size_t inside = 0;
        Rect inner = Rect::null();
        for (std::size_t r = 0; r < rects.size(); ++r) {
            if (r == f || rects[r] == rects[f] || !rects[f].contains(rects[r])) continue;
            ++inside;
            inner = inner.united(shrunk[r]);
        }
        if (inside >= 4 && !inner.isNull()) shrunk[f] = inner;
    }
    return shrunk;
}

std::vector<PaintPair> pairRects(const std::vector<Rect>& rects, double referenceArea) {
    std::vector<Rect> shrunk = shrinkFrames(rects, referenceArea);
    std::vector<PaintPair> pairs;
    pairs.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) pairs.push_back({rects[i], shrunk[i]});
    return pairs;
}

std::vector<Rect> clusterPaint(const std::vector<PaintPair>& pairs) {
    std::vector<PaintPair> items = pairs;
    bool merged = true;
    while (merged) {
        merged = false;
        std::vector<PaintPair> clusters;
        std::vector<Rect> reach;  // each cluster's painted union widened, kept in step
        for (const PaintPair& item : items) {
            bool joined = false;
            for (std::size_t c = 0; c < clusters.size(); ++c) {
                if (!reach[c].intersects(item.painted)) continue;
                clusters[c].painted = clusters[c].painted.united(item.painted);
                clusters[c].shrunk = clusters[c].shrunk.united(item.shrunk);
                reach[c] = clusters[c].painted.insetBy(-kClusterReach, -kClusterReach);
                joined = merged = true;
                break;
            }
            if (!joined) {
                clusters.push_back(item);
                reach.push_back(item.painted.insetBy(-kClusterReach, -kClusterReach));
            }
        }
        items = std::move(clusters);
    }
    std::vector<Rect> result;
    for (const PaintPair& c : items) {
        result.emplace_back(c.painted.minX(), c.shrunk.minY(), c.painted.width(), c.shrunk.height());
    }
    return result;
}

PageGraphics buildPageGraphics(const std::vector<Rect>& rects, const std::vector<bool>& hidden,
                               std::optional<double> referenceArea, std::optional<Rect> mediaBox) {
    auto isHidden = [&](std::size_t i) { return i < hidden.size() && hidden[i]; };
    double reference = 0;
    if (referenceArea) {
        reference = *referenceArea;
    } else {
        Rect all = Rect::null();
        for (const Rect& r : rects) all = all.united(r);
        reference = area(all);
    }
    const bool clipToMedia = hasPositiveSize(mediaBox);
    const bool anyHidden = std::any_of(hidden.begin(), hidden.end(), [](bool h) { return h; });

    PageGraphics graphics;
    for (const Rect& cluster : clusterPaint(pairRects(rects, reference))) {
        Rect clipped = cluster;
        if (clipToMedia) {
            clipped = cluster.intersection(*mediaBox);
            if (clipped.isNull()) continue;
        }
        if (clipped.width() < kMinimumCluster || clipped.height() < kMinimumCluster) continue;
        graphics.clusters.push_back(clipped);
        if (clipped == cluster && !anyHidden) continue;

        Rect catchArea = cluster.insetBy(-0.5, -0.5);
        std::size_t inside = 0, onPage = 0, hiddenCount = 0;
        Rect visible = Rect::null();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            Point mid{rects[i].midX(), rects[i].midY()};
            if (!catchArea.contains(mid)) continue;
            ++inside;
            bool on = !mediaBox || mediaBox->isNull() || mediaBox->contains(mid);
            if (on) ++onPage;
            if (isHidden(i)) ++hiddenCount;
            if (on && !isHidden(i)) visible = visible.united(rects[i]);
        }
        bool beyond = static_cast<double>(onPage) < static_cast<double>(inside) / 2;
        if (!beyond && hiddenCount > 0) {
            if (visible.isNull()) {
                beyond = true;
            } else if (mediaBox && !mediaBox->isNull()) {
                Rect shown = visible.intersection(*mediaBox);
                beyond = shown.isNull() || shown.width() < kMinimumCluster || shown.height() < kMinimumCluster;
            } else {
                beyond = visible.width() < kMinimumCluster || visible.height() < kMinimumCluster;
            }
        }
        if (beyond) graphics.beyondPage.push_back(clipped);
    }

    std::vector<Rect> ruleInput;
    for (const Rect& r : rects) {
        if (!clipToMedia) {
            ruleInput.push_back(r);
        } else if (Rect clipped = r.intersection(*mediaBox); !clipped.isNull()) {
            ruleInput.push_back(clipped);
        }
    }
    graphics.rules = horizontalRules(ruleInput);
    return graphics;
}

std::map<std::int64_t, PageGraphics> pageGraphics(const std::string& bytes, const std::set<std::int64_t>& pages,
                                                  std::size_t budget, const platform::PDFContentDocument* content) {
    std::map<std::int64_t, PageGraphics> result;
    if (pages.empty()) return result;
    std::optional<platform::PDFContentDocument> opened;
    if (!content) {
        try {
            opened = platform::PDFContentDocument::fromBytes(bytes);
        } catch (const std::exception&) {
            return result;
        }
        content = &*opened;
    }
    const platform::PDFContentDocument* document = content;
    const auto pageCount = static_cast<std::int64_t>(document->pageCount());
    auto scanPage = [&](std::int64_t number, Rect& mediaBox, double& pageArea) -> std::optional<PaintOps> {
        try {
            auto page = document->page(static_cast<std::size_t>(number - 1));
            mediaBox = page.mediaBox();
            pageArea = area(mediaBox);
            return keptPaint(scanPageContent(page), pageArea);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };

    std::vector<PageRecord> records;
    for (std::int64_t number : pages) {
        if (number < 1 || number > pageCount) continue;
        PageRecord record{number, {}, Rect::null(), 0, std::nullopt};
        auto paint = scanPage(number, record.mediaBox, record.area);
        if (!paint) continue;
        record.rules = horizontalRules(paint->rects);
        if (budget >= paint->rects.size()) {
            budget -= paint->rects.size();
            record.retained = std::move(paint);
        }
        records.push_back(std::move(record));
    }

    std::vector<std::vector<Rect>> rulesByPage;
    std::vector<Rect> mediaBoxes;
    for (const PageRecord& record : records) {
        rulesByPage.push_back(record.rules);
        mediaBoxes.push_back(record.mediaBox);
    }
    const std::vector<Rect> furniture = furnitureRules(rulesByPage, mediaBoxes);

    for (PageRecord& record : records) {
        std::optional<PaintOps> paint = std::move(record.retained);
        if (!paint) {
            Rect mediaBox;
            double pageArea = 0;
            paint = scanPage(record.page, mediaBox, pageArea);
            if (!paint) continue;
        }
        PaintOps remaining;
        for (std::size_t i = 0; i < paint->rects.size(); ++i) {
            if (liesOnFurniture(paint->rects[i], furniture)) continue;
            remaining.rects.push_back(paint->rects[i]);
            remaining.hidden.push_back(paint->hidden[i]);
        }
        std::optional<Rect> media = record.mediaBox.isNull() ? std::nullopt : std::optional(record.mediaBox);
        PageGraphics graphics = buildPageGraphics(remaining.rects, remaining.hidden, record.area, media);
        if (!graphics.clusters.empty() || !graphics.rules.empty()) result.emplace(record.page, std::move(graphics));
    }
    return result;
}

}  // namespace quillar::PDFFigureRegionDetector
