#include "Quillar/structure/figures/EquationInkRegion.h"

#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillar::EquationInkRegion {

namespace {

using Owner = Band::Owner;
using Cells = PageInkMap::Cells;

constexpr double kOrdinaryHeight = 1.6;
constexpr double kStretchedHeight = 3;
constexpr double kMinimumFontSize = 4;

std::int64_t roundedCells(double value) { return clampedInteger(std::round(value)); }

bool isOrdinary(const TextLine& l) { return l.rect.height() <= kOrdinaryHeight * l.fontSize; }
bool isStretched(const TextLine& l) { return l.rect.height() > kStretchedHeight * l.fontSize; }
bool isSmall(const TextLine& l) { return isOrdinary(l) && l.rect.width() <= 2 * l.fontSize; }

std::optional<Box> boxOf(const TextLine& line, const Rect& rect, const PageInkMap& map) {
    auto cells = map.cells(rect);
    if (!cells) return std::nullopt;
    double h = line.rect.height();
    auto tightness = std::max<std::int64_t>(1, roundedCells(1000 * line.fontSize / h));
    return Box{cells->c0, cells->r0, cells->c1, cells->r1, tightness, isOrdinary(line), isStretched(line)};
}

bool containsCell(const Box& b, std::int64_t r, std::int64_t c) { return r >= b.r0 && r <= b.r1 && c >= b.c0 && c <= b.c1; }

std::int64_t sharedRows(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
    return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0) + 1);
}

// Whether a nearby line is a small piece of a kept equation line (an index, a prime) within one cell sideways.
bool isFragment(const TextLine& line, const std::vector<TextLine>& kept, double cell) {
    if (!isSmall(line)) return false;
    for (const TextLine& eq : kept) {
        if (isStretched(eq)) continue;
        if (line.rect.minX() < eq.rect.minX() - cell || line.rect.maxX() > eq.rect.maxX() + cell) continue;
        double overlap = std::min(line.rect.maxY(), eq.rect.maxY()) - std::max(line.rect.minY(), eq.rect.minY());
        if (overlap >= std::min(line.rect.height(), eq.rect.height()) / 2) return true;
    }
    return false;
}

// The box a neighbouring line claims: an ordinary line is grown by 0.3 × its font size up and down first.
std::optional<Box> otherBoxOf(const TextLine& line, const PageInkMap& map) {
    Rect rect = line.rect;
    if (isOrdinary(line)) rect = rect.insetBy(0, -0.3 * line.fontSize);
    return boxOf(line, rect, map);
}

struct BandRows {
    std::int64_t t = 0, b = 0;
    std::int64_t homeInk = 0, own = 0, other = 0, loose = 0, core = 0;
    Owner owner = Owner::nobody;
    std::int64_t rows() const { return b - t + 1; }
};

class Locator {
public:
    Locator(const PageInkMap& map, Cells s, Cells uc, double fontSize, double margin)
        : map_(map), s_(s), uc_(uc), fontSize_(fontSize), margin_(margin) {}

    std::vector<Box> equation;                  // kept lines, then fragments
    std::vector<Box> core;                      // equation boxes not stretched
    std::vector<Box> others;                    // remaining nearby lines
    std::vector<std::pair<TextLine, Cells>> cutLines;  // remaining ordinary nearby lines with their own cells
    std::vector<Box> foreign;                   // boxes of the page's lines that are not fragments
    Rect textBounds = Rect::null();

    Result run() {
        const double scale = map_.scale;
        fontCells_ = std::max<std::int64_t>(1, roundedCells(fontSize_ * scale));
        half_ = roundedCells(fontSize_ * 0.5 * scale);
        findCuts();
        findFullHeightColumns();
        auto bands = findBands();
        Result result;
        if (bands.empty()) return result;
        assignHomeInk(bands);
        for (auto& band : bands) vote(band);
        for (auto& band : bands) band.owner = ownerOf(band);
        smooth(bands);
        for (const auto& band : bands) {
            Rect r = map_.rectOf(0, band.t, 0, band.b);
            result.bands.push_back({r.minY(), r.maxY(), band.homeInk, band.own, band.other, band.owner});
        }
        locateRegion(bands, result);
        return result;
    }

private:
    std::int64_t inkInS(std::int64_t r) const { return map_.inkCount(r, s_.c0, s_.c1); }

    void findCuts() {
        for (const auto& [line, cells] : cutLines) {
            const std::int64_t lr0 = cells.r0, lr1 = cells.r1;
            std::vector<const Box*> beside;
            for (const Box& b : core) {
                auto smaller = std::min(b.r1 - b.r0 + 1, lr1 - lr0 + 1);
                if (2 * sharedRows(b.r0, b.r1, lr0, lr1) >= smaller) beside.push_back(&b);
            }
            for (bool top : {true, false}) {
                const std::int64_t e = top ? lr0 : lr1 + 1;
                std::vector<const Box*> straddling;
                for (const Box& b : core) {
                    if (b.r0 < e && e <= b.r1) straddling.push_back(&b);
                }
                if (straddling.empty()) {
                    cuts_.push_back(e);
                    continue;
                }
                bool besideStraddles = std::any_of(straddling.begin(), straddling.end(), [&](const Box* b) {
                    return std::find(beside.begin(), beside.end(), b) != beside.end();
                });
                if (besideStraddles) continue;
                auto insideBeside = [&](std::int64_t row) {
                    return std::any_of(beside.begin(), beside.end(), [&](const Box* b) { return row >= b->r0 + 1 && row <= b->r1; });
                };
                std::optional<std::int64_t> winner;
                std::int64_t fewest = 0;
                auto consider = [&](std::int64_t row, std::int64_t tested) {
                    if (row < s_.r0 || row > s_.r1 || insideBeside(tested)) return;
                    std::int64_t ink = inkInS(row);
                    if (!winner || ink < fewest) {
                        winner = row;
                        fewest = ink;
                    }
                };
                if (top) {
                    std::int64_t reach = 0;
                    for (const Box* b : straddling) reach = std::max(reach, b->r1);
                    for (std::int64_t row = lr0; row <= std::min(reach, lr1); ++row) consider(row, row + 1);
                    if (winner) cuts_.push_back(*winner + 1);
                } else {
                    std::int64_t reach = straddling.front()->r0;
                    for (const Box* b : straddling) reach = std::min(reach, b->r0);
                    for (std::int64_t row = lr1; row >= std::max(lr0, reach); --row) consider(row, row);
                    if (winner) cuts_.push_back(*winner);
                }
            }
        }
    }

    void findFullHeightColumns() {
        fullHeight_.assign(static_cast<std::size_t>(s_.c1 - s_.c0 + 1), false);
        if (s_.r1 - s_.r0 + 1 < 2 * fontCells_) return;
        for (std::int64_t c = s_.c0; c <= s_.c1; ++c) {
            if (c >= uc_.c0 && c <= uc_.c1) continue;
            bool full = true;
            for (std::int64_t r = s_.r0; r <= s_.r1 && full; ++r) full = map_.row(r)[c] != 0;
            fullHeight_[static_cast<std::size_t>(c - s_.c0)] = full;
        }
    }

    bool isFullHeight(std::int64_t c) const {
        return c >= s_.c0 && c <= s_.c1 && fullHeight_[static_cast<std::size_t>(c - s_.c0)];
    }

    // Ink in S's columns outside the full-height columns.
    bool rowInked(std::int64_t r) const {
        std::int64_t start = s_.c0;
        for (std::int64_t c = s_.c0; c <= s_.c1 + 1; ++c) {
            if (c <= s_.c1 && !isFullHeight(c)) continue;
            if (c > start && map_.inkCount(r, start, c - 1) > 0) return true;
            start = c + 1;
        }
        return false;
    }

    std::vector<BandRows> findBands() const {
        std::vector<BandRows> bands;
        bool open = false;
        for (std::int64_t r = s_.r0; r <= s_.r1; ++r) {
            if (!rowInked(r)) {
                open = false;
                continue;
            }
            bool cut = std::find(cuts_.begin(), cuts_.end(), r) != cuts_.end();
            if (!open || cut) {
                bands.push_back({r, r});
                open = true;
            } else {
                bands.back().b = r;
            }
        }
        return bands;
    }

    void assignHomeInk(std::vector<BandRows>& bands) const {
        for (const Box& box : core) {
            const std::int64_t c0 = std::max(box.c0, s_.c0), c1 = std::min(box.c1, s_.c1);
            if (c1 < c0) continue;
            std::vector<std::int64_t> counts;
            std::int64_t total = 0;
            for (const auto& band : bands) {
                std::int64_t count = 0;
                for (std::int64_t r = std::max(band.t, box.r0); r <= std::min(band.b, box.r1); ++r) count += map_.inkCount(r, c0, c1);
                counts.push_back(count);
                total += count;
            }
            if (total == 0) continue;
            auto best = std::max_element(counts.begin(), counts.end());  // the first on ties
            if (2 * *best >= total) bands[static_cast<std::size_t>(best - counts.begin())].homeInk += *best;
        }
    }

    void vote(BandRows& band) const {
        std::int64_t vc0 = s_.c0, vc1 = s_.c1;
        for (const Box& b : others) {
            vc0 = std::min(vc0, b.c0);
            vc1 = std::max(vc1, b.c1);
        }
        vc0 = std::max<std::int64_t>(vc0, 0);
        vc1 = std::min(vc1, map_.width - 1);
        auto covers = [&](const Box& b) { return 2 * sharedRows(b.r0, b.r1, band.t, band.b) >= band.rows(); };
        auto overlaps = [&](const Box& b) { return sharedRows(b.r0, b.r1, band.t, band.b) > 0; };
        std::vector<const Box*> eqCovers, otherCovers, coreOverlaps, otherOverlaps;
        for (const Box& b : equation) if (covers(b)) eqCovers.push_back(&b);
        for (const Box& b : others) if (covers(b)) otherCovers.push_back(&b);
        for (const Box& b : core) if (overlaps(b)) coreOverlaps.push_back(&b);
        for (const Box& b : others) if (overlaps(b)) otherOverlaps.push_back(&b);
        auto anyContains = [](const std::vector<const Box*>& boxes, std::int64_t r, std::int64_t c) {
            return std::any_of(boxes.begin(), boxes.end(), [&](const Box* b) { return containsCell(*b, r, c); });
        };
        for (std::int64_t r = band.t; r <= band.b; ++r) {
            const std::uint8_t* row = map_.row(r);
            const std::uint8_t* p = row + vc0;
            const std::uint8_t* end = row + vc1 + 1;
            while (p < end) {
                const auto* hit = static_cast<const std::uint8_t*>(std::memchr(p, 1, static_cast<std::size_t>(end - p)));
                if (!hit) break;
                p = hit + 1;
                const std::int64_t c = hit - row;
                std::int64_t e = 0;
                for (const Box* b : otherCovers) if (containsCell(*b, r, c)) e = std::max(e, b->tightness);
                if (c < s_.c0 || c > s_.c1) {
                    if (e >= 1) ++band.other;
                    continue;
                }
                std::int64_t t = 0;
                bool contained = false, coreHeld = false;
                for (const Box* b : eqCovers) {
                    if (!containsCell(*b, r, c)) continue;
                    contained = true;
                    t = std::max(t, b->tightness);
                    if (!b->stretched) {
                        coreHeld = true;
                        break;
                    }
                }
                std::optional<bool> loose;  // with the core mark or without
                if (!contained) {
                    if (e >= 1) {
                        ++band.other;
                    } else if (anyContains(coreOverlaps, r, c)) {
                        loose = false;
                    }
                } else if (10 * t < 9 * e) {
                    ++band.other;
                } else {
                    ++band.own;
                    if (e == 0) {
                        if (coreHeld) {
                            loose = true;
                        } else if (anyContains(coreOverlaps, r, c)) {
                            loose = false;
                        }
                    }
                }
                if (loose && !anyContains(otherOverlaps, r, c)) {
                    ++band.loose;
                    if (*loose) ++band.core;
                }
            }
        }
    }

    static Owner ownerOf(const BandRows& band) {
        if (band.homeInk >= 4) return Owner::equation;
        if (band.core > 3 && band.other <= 4 * band.core) return Owner::equation;
        if (band.own > 3 && band.other <= band.own) return Owner::equation;
        if (band.own == 0 && band.other == 0) return Owner::nobody;
        return Owner::other;
    }

    void smooth(std::vector<BandRows>& bands) const {
        auto neighbours = [&](std::size_t i, auto&& test) {
            if (i > 0 && bands[i - 1].b + 1 == bands[i].t && test(bands[i - 1])) return true;
            return i + 1 < bands.size() && bands[i].b + 1 == bands[i + 1].t && test(bands[i + 1]);
        };
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].owner == Owner::other || bands[i].rows() > half_) continue;
            if (neighbours(i, [](const BandRows& n) { return n.owner == Owner::other; })) bands[i].owner = Owner::other;
        }
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].owner != Owner::nobody || bands[i].rows() > half_) continue;
            if (neighbours(i, [&](const BandRows& n) { return n.owner == Owner::equation && n.rows() > half_; })) {
                bands[i].owner = Owner::equation;
            }
        }
    }

    void locateRegion(const std::vector<BandRows>& bands, Result& result) const {
        std::optional<std::size_t> first, last;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (bands[i].owner != Owner::equation) continue;
            if (!first) first = i;
            last = i;
        }
        if (!first) return;
        const std::int64_t top = bands[*first].t, bottom = bands[*last].b;
        if (top == s_.r0 && s_.r0 != 0) return;
        if (bottom == s_.r1 && s_.r1 != map_.height - 1) return;
        if (bottom - top + 1 <= half_ / 2) return;
        std::int64_t looseAll = 0, looseInside = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            looseAll += bands[i].loose;
            if (i >= *first && i <= *last) looseInside += bands[i].loose;
        }
        if (4 * (looseAll - looseInside) > looseAll) return;

        std::vector<bool> marked(static_cast<std::size_t>(s_.c1 - s_.c0 + 1), false);
        for (std::size_t i = *first; i <= *last; ++i) {
            if (bands[i].owner == Owner::other) continue;
            for (std::int64_t r = bands[i].t; r <= bands[i].b; ++r) {
                const std::uint8_t* row = map_.row(r);
                for (std::int64_t c = s_.c0; c <= s_.c1; ++c) {
                    if (row[c] == 1 && !isFullHeight(c)) marked[static_cast<std::size_t>(c - s_.c0)] = true;
                }
            }
        }
        auto isMarked = [&](std::int64_t c) { return c >= s_.c0 && c <= s_.c1 && marked[static_cast<std::size_t>(c - s_.c0)]; };
        std::optional<std::int64_t> left, right;
        for (std::int64_t c = std::max(uc_.c0, s_.c0); c <= std::min(uc_.c1, s_.c1); ++c) {
            if (!isMarked(c)) continue;
            if (!left) left = c;
            right = c;
        }
        if (!left) return;

        growSideways(*left, *right, top, bottom, isMarked);
        const double scale = map_.scale;
        const Rect ink = map_.rectOf(*left, top, *right, bottom);
        result.inkBounds = ink;

        const std::int64_t maxMargin = std::max<std::int64_t>(0, clampedInteger(std::ceil(margin_ * scale)));
        auto sideMargin = [&](std::int64_t count) {
            return count > maxMargin ? margin_ : static_cast<double>(count / 2) / scale;
        };
        const double topMargin = sideMargin(clearRows(top - 1, -1, *left, *right, maxMargin));
        const double bottomMargin = sideMargin(clearRows(bottom + 1, 1, *left, *right, maxMargin));
        const double leftMargin = sideMargin(clearColumns(*left - 1, -1, top, bottom, maxMargin));
        const double rightMargin = sideMargin(clearColumns(*right + 1, 1, top, bottom, maxMargin));
        double x0 = ink.minX() - leftMargin + margin_, x1 = ink.maxX() + rightMargin - margin_;
        double y0 = ink.minY() - bottomMargin + margin_, y1 = ink.maxY() + topMargin - margin_;

        const std::int64_t cl = *left - maxMargin, cr = *right + maxMargin;
        if (topMargin == 0 && !textBounds.isNull() && textBounds.maxY() > y1) {
            auto here = map_.inkCount(map_.rowAt(y1 + margin_ - 0.5 / scale), cl, cr);
            auto there = map_.inkCount(map_.rowAt(textBounds.maxY() + margin_ - 0.5 / scale), cl, cr);
            if (here >= 3 && there <= 2) y1 = textBounds.maxY();
        }
        if (bottomMargin == 0 && !textBounds.isNull() && textBounds.minY() < y0) {
            auto here = map_.inkCount(map_.rowAt(y0 - margin_ + 0.5 / scale), cl, cr);
            auto there = map_.inkCount(map_.rowAt(textBounds.minY() - margin_ + 0.5 / scale), cl, cr);
            if (here >= 3 && there <= 2) y0 = textBounds.minY();
        }
        if (x1 - x0 > 0 && y1 - y0 > 0) result.region = Rect(x0, y0, x1 - x0, y1 - y0);
    }

    template <typename Marked>
    void growSideways(std::int64_t& left, std::int64_t& right, std::int64_t top, std::int64_t bottom,
                      const Marked& marked) const {
        const std::int64_t gapMax = std::max<std::int64_t>(1, roundedCells(fontSize_ * 0.2 * map_.scale));
        std::vector<const Box*> obstacles;
        for (const Box& b : foreign) {
            if (b.stretched || b.c1 < s_.c0 || b.c0 > s_.c1 || b.r1 < top || b.r0 > bottom) continue;
            obstacles.push_back(&b);
        }
        auto blocked = [&](std::int64_t c) {
            return std::any_of(obstacles.begin(), obstacles.end(), [&](const Box* b) { return c >= b->c0 && c <= b->c1; });
        };
        for (int direction : {-1, 1}) {
            std::int64_t& edge = direction < 0 ? left : right;
            std::int64_t gap = 0;
            for (std::int64_t c = edge + direction; direction < 0 ? c >= s_.c0 : c <= s_.c1; c += direction) {
                if (blocked(c)) break;
                if (marked(c)) {
                    edge = c;
                    gap = 0;
                } else if (++gap > gapMax) {
                    break;
                }
            }
        }
    }

    // Rows from `start` in `step` direction whose ink between left and right lies only in full-height columns.
    std::int64_t clearRows(std::int64_t start, int step, std::int64_t left, std::int64_t right, std::int64_t maxMargin) const {
        std::int64_t count = 0;
        for (std::int64_t r = start; r >= 0 && r < map_.height && count <= maxMargin; r += step) {
            bool clear = true;
            for (std::int64_t c = left; c <= right && clear; ++c) clear = map_.row(r)[c] != 1 || isFullHeight(c);
            if (!clear) break;
            ++count;
        }
        return count;
    }

    std::int64_t clearColumns(std::int64_t start, int step, std::int64_t top, std::int64_t bottom, std::int64_t maxMargin) const {
        std::int64_t count = 0;
        for (std::int64_t c = start; c >= 0 && c < map_.width && count <= maxMargin; c += step) {
            bool clear = true;
            for (std::int64_t r = top; r <= bottom && clear; ++r) clear = map_.row(r)[c] == 0;
            if (!clear) break;
            ++count;
        }
        return count;
    }

    const PageInkMap& map_;
    Cells s_, uc_;
    double fontSize_, margin_;
    std::int64_t fontCells_ = 1, half_ = 0;
    std::vector<std::int64_t> cuts_;
    std::vector<bool> fullHeight_;
};

}  // namespace

bool TextLine::isValid() const {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height) && std::isfinite(fontSize) && !rect.isNull() && rect.width() > 0 &&
           rect.height() > 0 && fontSize > 0;
}

std::string_view rawValue(Band::Owner owner) {
    switch (owner) {
    case Owner::equation: return "equation";
    case Owner::other: return "other";
    case Owner::nobody: return "nobody";
    }
    return "nobody";
}

std::optional<SearchArea> searchArea(const std::vector<TextLine>& lines) {
    Rect u = Rect::null();
    double font = 0;
    for (const TextLine& line : lines) {
        if (!line.isValid()) continue;
        u = u.united(line.rect);
        font = std::max(font, line.fontSize);
    }
    if (u.isNull()) return std::nullopt;
    font = std::max(font, kMinimumFontSize);
    Rect search(u.minX() - 1.5 * font, u.minY() - font, u.width() + 3 * font, u.height() + 2 * font);
    return SearchArea{u, font, search};
}

Result compute(const std::vector<TextLine>& own, const std::vector<TextLine>& other, const PageInkMap& map, double margin) {
    if (!std::isfinite(margin)) margin = 0;
    std::vector<TextLine> kept;
    for (const TextLine& line : own) {
        if (line.isValid()) kept.push_back(line);
    }
    auto area = searchArea(kept);
    if (!area || !map.isUsable()) return {};
    auto s = map.cells(area->search);
    auto uc = map.cells(area->lineUnion);
    if (!s || !uc) return {};

    Locator locator(map, *s, *uc, area->fontSize, margin);
    for (const TextLine& line : kept) {
        Rect counted = line.rect;
        if (isStretched(line)) {
            double h = kStretchedHeight * line.fontSize;
            counted = Rect(line.rect.minX(), line.rect.maxY() - h, line.rect.width(), h);
        }
        locator.textBounds = locator.textBounds.united(counted);
        if (auto box = boxOf(line, line.rect, map)) locator.equation.push_back(*box);
    }
    const double cell = 1 / map.scale;
    const Rect& u = area->lineUnion;
    const Rect& search = area->search;
    std::vector<TextLine> nearby;
    for (const TextLine& line : other) {
        if (!line.isValid()) continue;
        const Rect& r = line.rect;
        if (r.maxX() > u.minX() && r.minX() < u.maxX() && r.maxY() > search.minY() && r.minY() < search.maxY()) {
            nearby.push_back(line);
        }
    }
    std::vector<TextLine> remaining;
    for (const TextLine& line : nearby) {
        if (isFragment(line, kept, cell)) {
            if (auto box = boxOf(line, line.rect, map)) locator.equation.push_back(*box);
        } else {
            remaining.push_back(line);
        }
    }
    for (const TextLine& line : remaining) {
        if (auto box = otherBoxOf(line, map)) locator.others.push_back(*box);
        if (isOrdinary(line)) {
            if (auto cells = map.cells(line.rect)) locator.cutLines.emplace_back(line, *cells);
        }
    }
    for (const TextLine& line : other) {
        if (!line.isValid() || isFragment(line, kept, cell)) continue;
        if (auto box = otherBoxOf(line, map)) locator.foreign.push_back(*box);
    }
    for (const Box& b : locator.equation) {
        if (!b.stretched) locator.core.push_back(b);
    }
    return locator.run();
}

}  // namespace quillar::EquationInkRegion
