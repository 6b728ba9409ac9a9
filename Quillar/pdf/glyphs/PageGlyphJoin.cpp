#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include "Quillar/pdf/glyphs/PageGlyphJoinWork.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_set>

namespace quillar {

namespace {

using Traits = PageGlyph::Traits;
constexpr std::uint8_t kPlainMask = Traits::invisible | Traits::clippedOut | Traits::blankCode | Traits::guessedWidth |
                                    Traits::blankActualText;
constexpr std::uint8_t kUnseenMask = Traits::invisible | Traits::clippedOut;
constexpr std::uint8_t kBlankMask = Traits::blankCode | Traits::blankActualText;
constexpr std::uint8_t kNoFrame = 255;
constexpr int kWindow = 12;

bool isUpright(const PageGlyph& glyph) { return glyph.baseline.dx > 0.999; }

bool isAsciiLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiLetterOrDigit(char16_t c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

std::int64_t limitedBin(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(value, -1e12, 1e12));
}
// Quarter-point bin: value × 4 rounded, halves away from zero.
std::int64_t quarterBin(double v) { return std::isnan(v) ? 0 : limitedBin(std::round(v * 4)); }
// 0.75-point bin, rounded down.
std::int64_t placeBin(double v) { return std::isnan(v) ? 0 : limitedBin(std::floor(v / 0.75)); }

// Edge by edge: a containment test through the union would fail on rounding.
bool encloses(const Rect& outer, const Rect& inner) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

Point midpoint(const PageGlyph& g) {
    return {g.origin.x + g.baseline.dx * g.advance * 0.5, g.origin.y + g.baseline.dy * g.advance * 0.5};
}

int turnsOf(const PageGlyph::Vector& b) {
    if (b.dx > 0.999) return 0;
    if (b.dy > 0.999) return 1;
    if (b.dx < -0.999) return 2;
    if (b.dy < -0.999) return 3;
    return -1;
}

struct Row {
    int frame;
    std::int64_t line;
    auto operator<=>(const Row&) const = default;
};

struct RowTally {
    int count = 0;
    double size = 0;
};

struct BestLine {
    int frame;
    double line;
    double tolerance;
};

struct GlyphPlace {
    int font, code;
    std::int64_t x, y;
    bool operator==(const GlyphPlace&) const = default;
};

struct GlyphPlaceHash {
    std::size_t operator()(const GlyphPlace& p) const {
        std::size_t h = std::hash<int>()(p.font);
        for (std::size_t v : {std::hash<int>()(p.code), std::hash<std::int64_t>()(p.x), std::hash<std::int64_t>()(p.y)}) {
            h = h * 1000003u ^ v;
        }
        return h;
    }
};

}  // namespace

bool isPageLineBreak(char16_t c) { return (c >= 0x000A && c <= 0x000D) || c == 0x0085 || c == 0x2028 || c == 0x2029; }

bool isPageWhitespace(char16_t c) {
    return isPageLineBreak(c) || c == 0x0009 || c == 0x0020 || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

std::int64_t clampedInteger(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, -1e12, 1e12)));
}

// MARK: frames

double GlyphFrame::along(Point p) const {
    switch (turns) {
    case 1: return p.y;
    case 2: return -p.x;
    case 3: return -p.y;
    default: return p.x;
    }
}

double GlyphFrame::line(Point p) const {
    switch (turns) {
    case 1: return -p.x;
    case 2: return -p.y;
    case 3: return p.x;
    default: return p.y;
    }
}

void GlyphFrame::sort() {
    if (sorted) return;
    sorted = true;
    std::vector<std::size_t> order(indices.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return starts[a] != starts[b] ? starts[a] < starts[b] : indices[a] < indices[b];
    });
    auto permuted = [&](const auto& values) {
        std::remove_cvref_t<decltype(values)> out(values.size());
        for (std::size_t i = 0; i < order.size(); ++i) out[i] = values[order[i]];
        return out;
    };
    starts = permuted(starts);
    ends = permuted(ends);
    lines = permuted(lines);
    indices = permuted(indices);
    makeBands();
}

std::optional<std::int64_t> GlyphFrame::bandOf(double line) {
    if (!std::isfinite(line) || std::fabs(line) > 1e12) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(line / bandHeight));
}

void GlyphFrame::makeBands() {
    banded = std::all_of(starts.begin(), starts.end(), [](double v) { return std::isfinite(v); }) &&
             std::all_of(ends.begin(), ends.end(), [](double v) { return std::isfinite(v); });
    if (!banded) return;
    std::vector<std::pair<std::int64_t, std::uint32_t>> keyed;
    keyed.reserve(lines.size());
    for (std::uint32_t m = 0; m < lines.size(); ++m) {
        if (auto band = bandOf(lines[m])) keyed.emplace_back(*band, m);
        else unbanded.push_back(m);
    }
    std::sort(keyed.begin(), keyed.end());
    for (const auto& [band, m] : keyed) {
        bandOfPosition.push_back(band);
        positionsByBand.push_back(m);
    }
}

PageGlyphJoin::Work::Work(const PageGlyphInventory& inventory, std::u16string_view text, const std::vector<Rect>& r)
    : glyphs(inventory.glyphs), characters(text), rects(r), whitespace(text.size()) {
    for (std::size_t i = 0; i < text.size(); ++i) whitespace[i] = isPageWhitespace(text[i]);
    frameOfGlyph.assign(glyphs.size(), kNoFrame);
    int frameOfTurns[4] = {-1, -1, -1, -1};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PageGlyph& g = glyphs[i];
        int turns = turnsOf(g.baseline);
        if (turns < 0) continue;
        if (frameOfTurns[turns] < 0) {
            frameOfTurns[turns] = static_cast<int>(frames.size());
            frames.emplace_back().turns = turns;
        }
        GlyphFrame& frame = frames[frameOfTurns[turns]];
        double start = frame.along(g.origin);
        frame.starts.push_back(start);
        frame.ends.push_back(start + g.advance);
        frame.lines.push_back(frame.line(g.origin));
        frame.indices.push_back(static_cast<int>(i));
        frame.widest = std::max(frame.widest, g.advance);
        frameOfGlyph[i] = static_cast<std::uint8_t>(frameOfTurns[turns]);
    }
    for (int turns = 0; turns < 4; ++turns) {
        if (frameOfTurns[turns] >= 0) frameOrder.push_back(frameOfTurns[turns]);
    }
    uprightFrame = std::max(frameOfTurns[0], 0);
}

std::vector<std::pair<std::size_t, std::size_t>> PageGlyphJoin::Work::lines() const {
    std::vector<std::pair<std::size_t, std::size_t>> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rects.size(); ++i) {
        if (i == rects.size() || rects[i].isNull()) {
            result.emplace_back(start, i);
            start = i + 1;
        }
    }
    return result;
}

namespace {

// The positions among `positions` (ascending, so in start order) whose glyph starts within reach of [cs, ce].
template <typename Visit>
void visitWithinReach(const GlyphFrame& frame, const std::uint32_t* first, const std::uint32_t* last, double cs,
                      double ce, Visit visit) {
    const double from = cs - frame.widest - 0.01;
    first = std::lower_bound(first, last, from, [&](std::uint32_t m, double v) { return frame.starts[m] < v; });
    for (; first != last && !(frame.starts[*first] > ce + 0.01); ++first) visit(*first);
}

}  // namespace

std::vector<GlyphCandidate> PageGlyphJoin::Work::candidates(const Rect& rect) {
    std::vector<GlyphCandidate> out;
    std::vector<std::uint32_t> near;
    for (int f : frameOrder) {
        GlyphFrame& frame = frames[f];
        frame.sort();
        double cs, ce, ls, le;
        switch (frame.turns) {
        case 1: cs = rect.minY(), ce = rect.maxY(), ls = -rect.maxX(), le = -rect.minX(); break;
        case 2: cs = -rect.maxX(), ce = -rect.minX(), ls = -rect.maxY(), le = -rect.minY(); break;
        case 3: cs = -rect.maxY(), ce = -rect.minY(), ls = rect.minX(), le = rect.maxX(); break;
        default: cs = rect.minX(), ce = rect.maxX(), ls = rect.minY(), le = rect.maxY(); break;
        }
        auto consider = [&](std::size_t m) {
            double start = frame.starts[m], end = frame.ends[m], line = frame.lines[m];
            if (line < ls || line > le) return;
            double d = end - start, e = std::min(end, ce) - std::max(start, cs);
            double cover;
            if (d <= 0.01) {
                if (start < cs - 0.01) return;
                cover = 1;
            } else {
                cover = std::max(e, 0.0) / std::max(std::min(ce - cs, d), 0.01);
                if (cover < 0.5) return;
            }
            out.push_back(GlyphCandidate{frame.indices[m], f, start, end, line, cover, e >= 0.9 * d && d > 0.01,
                                         std::fabs(ce - end), std::fabs(cs - start)});
        };
        const auto lowBand = GlyphFrame::bandOf(ls), highBand = GlyphFrame::bandOf(le);
        if (!frame.banded || !lowBand || !highBand || *highBand < *lowBand || *highBand - *lowBand > 64) {
            auto first = std::lower_bound(frame.starts.begin(), frame.starts.end(), cs - frame.widest - 0.01);
            for (auto m = static_cast<std::size_t>(first - frame.starts.begin()); m < frame.starts.size(); ++m) {
                if (frame.starts[m] > ce + 0.01) break;
                consider(m);
            }
            continue;
        }
        // Only the bands the lines may lie in, and the glyphs without a band; then in start order, as a pass over
        // the whole frame would find them.
        near.clear();
        auto collect = [&](std::uint32_t m) { near.push_back(m); };
        const auto* positions = frame.positionsByBand.data();
        const auto bandsFrom = std::lower_bound(frame.bandOfPosition.begin(), frame.bandOfPosition.end(), *lowBand);
        const auto bandsTo = std::upper_bound(bandsFrom, frame.bandOfPosition.end(), *highBand);
        for (auto band = bandsFrom; band != bandsTo;) {
            const auto bandEnd = std::upper_bound(band, bandsTo, *band);
            visitWithinReach(frame, positions + (band - frame.bandOfPosition.begin()),
                             positions + (bandEnd - frame.bandOfPosition.begin()), cs, ce, collect);
            band = bandEnd;
        }
        visitWithinReach(frame, frame.unbanded.data(), frame.unbanded.data() + frame.unbanded.size(), cs, ce, collect);
        std::sort(near.begin(), near.end());
        for (std::uint32_t m : near) consider(m);
    }
    return out;
}

// MARK: matching

namespace {

class Matcher {
public:
    Matcher(PageGlyphJoin::Work& work, std::vector<std::int32_t>& glyphOf)
        : w_(work), glyphOf_(glyphOf), used_(work.glyphs.size()) {}

    void run() {
        for (auto [first, end] : w_.lines()) matchLine(first, end);
        for (std::size_t u : unresolved_) fill(u);
    }

    std::size_t joined = 0;
    std::size_t counted = 0;
    const std::vector<std::uint8_t>& used() const { return used_; }

private:
    bool isContinuation(std::size_t u, std::size_t lineStart) const {
        if (u <= lineStart) return false;
        char16_t c = w_.characters[u], p = w_.characters[u - 1];
        if (isLowSurrogate(c) && isHighSurrogate(p)) return true;
        return isAsciiLetter(c) && isAsciiLetter(p) && w_.rects[u] == w_.rects[u - 1];
    }

    void join(std::size_t u, int glyph, int& cursor) {
        glyphOf_[u] = glyph;
        used_[glyph] = 1;
        ++joined;
        cursor = glyph + 1;
    }
    void share(std::size_t u, int glyph) {
        glyphOf_[u] = glyph;
        ++joined;
    }

    std::optional<int> fastPath(const Rect& r) const {
        if (!(r.height() > 0)) return std::nullopt;
        int last = std::min<int>(cursor_ + kWindow, static_cast<int>(w_.glyphs.size()));
        for (int g = cursor_; g < last; ++g) {
            const PageGlyph& glyph = w_.glyphs[g];
            if (used_[g] || glyph.traits.intersects(kUnseenMask) || !isUpright(glyph)) continue;
            if (std::fabs(glyph.origin.x - r.minX()) <= 0.05 && std::fabs(glyph.origin.x + glyph.advance - r.maxX()) <= 0.05 &&
                glyph.origin.y >= r.minY() && glyph.origin.y <= r.maxY()) {
                return g;
            }
        }
        return std::nullopt;
    }

    void matchLine(std::size_t first, std::size_t end) {
        std::vector<std::size_t> units;
        for (std::size_t u = first; u < end; ++u) {
            if (!w_.whitespace[u]) units.push_back(u);
        }
        if (units.empty()) return;
        counted += units.size();
        const int lineCursor = cursor_;
        bool anyUnmatched = false;
        for (std::size_t u : units) {
            if (isContinuation(u, first)) {
                if (glyphOf_[u - 1] >= 0) share(u, glyphOf_[u - 1]);
            } else if (auto g = fastPath(w_.rects[u])) {
                join(u, *g, cursor_);
            }
            anyUnmatched = anyUnmatched || glyphOf_[u] < 0;
        }
        if (!anyUnmatched) return;

        std::map<Row, RowTally> rows;
        for (std::size_t u : units) {
            if (glyphOf_[u] < 0 || !isUpright(w_.glyphs[glyphOf_[u]])) continue;
            const PageGlyph& g = w_.glyphs[glyphOf_[u]];
            RowTally& tally = rows[Row{w_.uprightFrame, quarterBin(g.origin.y)}];
            tally.count += 1;
            tally.size = std::max(tally.size, g.size);
        }
        std::map<std::size_t, std::vector<GlyphCandidate>> candidatesOf;
        for (std::size_t u : units) {
            if (glyphOf_[u] >= 0) continue;
            auto& list = candidatesOf[u];
            if (!w_.rects[u].isEmpty()) list = w_.candidates(w_.rects[u]);
            std::vector<Row> voted;
            for (const auto& c : list) {
                if (c.cover < 0.9 || !c.hasMatchingEdge()) continue;
                Row row{c.frame, quarterBin(c.line)};
                RowTally& tally = rows[row];
                tally.size = std::max(tally.size, w_.glyphs[c.glyph].size);
                if (std::find(voted.begin(), voted.end(), row) == voted.end()) {
                    voted.push_back(row);
                    tally.count += 1;
                }
            }
        }
        std::optional<BestLine> best = bestLine(rows);

        int cursor = lineCursor;
        for (std::size_t u : units) {
            if (glyphOf_[u] >= 0) {
                cursor = glyphOf_[u] + 1;
                continue;
            }
            if (isContinuation(u, first)) {
                if (glyphOf_[u - 1] >= 0) {
                    share(u, glyphOf_[u - 1]);
                    cursor = glyphOf_[u] + 1;
                }
                continue;
            }
            const Rect& r = w_.rects[u];
            if (sequentialContinuation(u, cursor)) {
                join(u, cursor, cursor);
                continue;
            }
            if (!spansSeveralCharacters(u, first, end)) {
                if (auto g = chooseCandidate(u, candidatesOf[u], cursor, best)) {
                    join(u, *g, cursor);
                    continue;
                }
            }
            if (u > first && glyphOf_[u - 1] >= 0 && w_.rects[u - 1] == r) {
                share(u, glyphOf_[u - 1]);
                continue;
            }
            unresolved_.push_back(u);
        }
        cursor_ = std::max(cursor_, cursor);
    }

    std::optional<BestLine> bestLine(const std::map<Row, RowTally>& rows) const {
        const std::pair<const Row, RowTally>* best = nullptr;
        for (const auto& entry : rows) {
            if (!best) {
                best = &entry;
                continue;
            }
            const auto& [row, tally] = entry;
            const auto& [bestRow, bestTally] = *best;
            int turns = w_.frames.empty() ? 0 : w_.frames[row.frame].turns;
            int bestTurns = w_.frames.empty() ? 0 : w_.frames[bestRow.frame].turns;
            if (std::tie(tally.count, tally.size) > std::tie(bestTally.count, bestTally.size) ||
                (tally.count == bestTally.count && tally.size == bestTally.size &&
                 std::tie(turns, row.line) < std::tie(bestTurns, bestRow.line))) {
                best = &entry;
            }
        }
        if (!best) return std::nullopt;
        double size = best->second.size, line = static_cast<double>(best->first.line) / 4;
        double tolerance = 0.9 * size;
        for (const auto& [row, tally] : rows) {
            if (row == best->first || row.frame != best->first.frame || tally.count < 3) continue;
            double d = std::fabs(static_cast<double>(row.line) / 4 - line);
            if (d > 0.6 * size) tolerance = std::min(tolerance, 0.85 * d);
        }
        return BestLine{best->first.frame, line, tolerance};
    }

    bool sequentialContinuation(std::size_t u, int cursor) const {
        if (cursor < 0 || cursor >= static_cast<int>(w_.glyphs.size()) || used_[cursor]) return false;
        const PageGlyph& g = w_.glyphs[cursor];
        char16_t c = w_.characters[u];
        const Rect& r = w_.rects[u];
        return g.code == c && isAsciiLetterOrDigit(c) && isUpright(g) && g.origin.y >= r.minY() && g.origin.y <= r.maxY() &&
               g.origin.x + g.advance >= r.minX() - 0.5 && g.origin.x <= r.maxX() + 0.5;
    }

    // A wide rectangle holding three narrower units of its line stands for several characters.
    bool spansSeveralCharacters(std::size_t u, std::size_t first, std::size_t end) const {
        const Rect& r = w_.rects[u];
        if (!(r.width() > 1.5 * r.height())) return false;
        Rect grown = r.insetBy(-0.01, -0.01);
        std::vector<double> edges;
        for (std::size_t o = first; o < end && edges.size() < 3; ++o) {
            const Rect& other = w_.rects[o];
            if (o == u || other.isNull() || !encloses(grown, other) || !(other.width() < 0.6 * r.width())) continue;
            double edge = other.minX();
            bool near = std::any_of(edges.begin(), edges.end(), [&](double e) { return std::fabs(e - edge) <= 2; });
            if (!near) edges.push_back(edge);
        }
        return edges.size() >= 3;
    }

    std::optional<int> chooseCandidate(std::size_t u, const std::vector<GlyphCandidate>& list, int cursor,
                                       const std::optional<BestLine>& best) const {
        char16_t c = w_.characters[u];
        auto key = [&](const GlyphCandidate& k) {
            const PageGlyph& g = w_.glyphs[k.glyph];
            bool outsideWindow = k.glyph < cursor || k.glyph >= cursor + kWindow;
            bool sameCode = g.code == c && isAsciiLetterOrDigit(c);
            return std::make_tuple(k.cover < 0.9, !sameCode, outsideWindow, !k.isExact(), g.traits.intersects(kUnseenMask));
        };
        auto onLine = [&](const GlyphCandidate& k) {
            return !best || (k.frame == best->frame && std::fabs(k.line - best->line) <= best->tolerance);
        };
        auto distance = [&](const GlyphCandidate& k) { return k.glyph >= cursor ? k.glyph - cursor : cursor - k.glyph + kWindow; };
        auto score = [&](const GlyphCandidate& k) {
            return int(k.hasMatchingEdge()) + int(k.glyph == cursor) + int(k.inside);
        };
        // Whether the later candidate n is preferred over the taken one k when their keys are equal.
        auto prefers = [&](const GlyphCandidate& n, const GlyphCandidate& k) {
            if (n.inside && k.inside) {
                if (n.end <= k.start + 0.3) return true;
                if (k.end <= n.start + 0.3) return false;
            }
            if (score(n) != score(k)) return score(n) > score(k);
            if (n.hasMatchingEdge() != k.hasMatchingEdge()) return n.hasMatchingEdge();
            if (onLine(n) != onLine(k)) return onLine(n);
            if (distance(n) != distance(k)) return distance(n) < distance(k);
            if (std::fabs(n.endGap - k.endGap) > 0.05) return n.endGap < k.endGap;
            if (std::fabs(n.startGap - k.startGap) > 0.05) return n.startGap < k.startGap;
            return n.glyph < k.glyph;
        };
        const GlyphCandidate* taken = nullptr;
        for (const auto& n : list) {
            if (used_[n.glyph]) continue;
            if (!taken) {
                taken = &n;
                continue;
            }
            auto nk = key(n), kk = key(*taken);
            if (nk < kk || (nk == kk && prefers(n, *taken))) taken = &n;
        }
        if (!taken) return std::nullopt;
        return taken->glyph;
    }

    bool sameLineNeighbour(int a, int b) const {
        const PageGlyph &ga = w_.glyphs[a], &gb = w_.glyphs[b];
        double s = std::max(ga.size, gb.size);
        double dx = ga.origin.x - gb.origin.x, dy = ga.origin.y - gb.origin.y;
        double bx = gb.baseline.dx, by = gb.baseline.dy;
        return std::fabs(dy * bx - dx * by) <= 0.6 * s && std::fabs(dx * bx + dy * by) <= 2 * s + std::max(ga.advance, gb.advance);
    }

    // The nearest joined unit within four units on one side, never across a line break.
    std::optional<int> nearestJoinedGlyph(std::size_t u, int step) const {
        int seen = 0;
        for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(u) + step;
             i >= 0 && i < static_cast<std::ptrdiff_t>(w_.rects.size()) && seen < 4; i += step) {
            if (w_.rects[i].isNull()) break;
            if (w_.whitespace[i]) continue;
            ++seen;
            if (glyphOf_[i] >= 0) return glyphOf_[i];
        }
        return std::nullopt;
    }

    void fill(std::size_t u) {
        if (glyphOf_[u] >= 0) return;
        std::optional<int> choice;
        if (auto g = nearestJoinedGlyph(u, -1)) {
            int next = *g + 1;
            if (next < static_cast<int>(w_.glyphs.size()) && !used_[next] && sameLineNeighbour(next, *g)) choice = next;
        }
        if (!choice) {
            if (auto g = nearestJoinedGlyph(u, +1); g && *g >= 1) {
                int previous = *g - 1;
                if (!used_[previous] && sameLineNeighbour(previous, *g)) choice = previous;
            }
        }
        if (!choice || w_.glyphs[*choice].traits.intersects(kBlankMask)) return;
        int unusedCursor = 0;
        join(u, *choice, unusedCursor);
    }

    PageGlyphJoin::Work& w_;
    std::vector<std::int32_t>& glyphOf_;
    std::vector<std::uint8_t> used_;
    std::vector<std::size_t> unresolved_;
    int cursor_ = 0;
};

}  // namespace

// MARK: the join

PageGlyphJoin::PageGlyphJoin(PageGlyphInventory scanned, std::u16string_view characters,
                             const std::vector<Rect>& characterRects)
    : glyphOfCharacter(characters.size(), -1), inventory(std::move(scanned)) {
    if (inventory.glyphs.empty() || inventory.truncated || characterRects.size() != characters.size()) return;
    Work work(inventory, characters, characterRects);
    Matcher matcher(work, glyphOfCharacter);
    matcher.run();
    isReliable = matcher.counted >= 1 && matcher.joined * 10 >= matcher.counted * 9;
    if (!isReliable) return;

    std::unordered_set<GlyphPlace, GlyphPlaceHash> places;
    auto placeOf = [](const PageGlyph& g) { return GlyphPlace{g.font, g.code, placeBin(g.origin.x), placeBin(g.origin.y)}; };
    const auto& used = matcher.used();
    for (std::size_t g = 0; g < inventory.glyphs.size(); ++g) {
        if (used[g]) places.insert(placeOf(inventory.glyphs[g]));
    }
    for (std::size_t g = 0; g < inventory.glyphs.size(); ++g) {
        const PageGlyph& glyph = inventory.glyphs[g];
        if (used[g] || !isUpright(glyph) || glyph.traits.intersects(kPlainMask)) continue;
        GlyphPlace place = placeOf(glyph);
        bool copy = false;
        for (int dx = -1; dx <= 1 && !copy; ++dx) {
            for (int dy = -1; dy <= 1 && !copy; ++dy) {
                copy = places.count(GlyphPlace{place.font, place.code, place.x + dx, place.y + dy}) > 0;
            }
        }
        if (!copy) dropped.push_back(static_cast<int>(g));
    }

    std::vector<bool> flags = hiddenGlyphFlags(inventory.glyphs, inventory.pictures);
    if (std::find(flags.begin(), flags.end(), true) != flags.end()) findHiddenRanges(work, flags);
}

std::vector<Rect> PageGlyphJoin::characterRects(const platform::PDFPageText& text) {
    std::vector<Rect> rects(text.characters.size(), Rect::zero());
    for (std::size_t i = 0; i < text.characters.size(); ++i) {
        char16_t c = text.characters[i];
        if (isPageLineBreak(c)) {
            rects[i] = Rect::null();
        } else if (!isPageWhitespace(c) && i < text.characterBounds.size()) {
            const Rect& bounds = text.characterBounds[i];
            if (!bounds.isNull() && bounds.width() >= 0 && bounds.height() > 0) rects[i] = bounds;
        }
    }
    return rects;
}

bool PageGlyphJoin::hasJoinableGlyph(const PageGlyphInventory& inventory) {
    return std::any_of(inventory.glyphs.begin(), inventory.glyphs.end(),
                       [](const PageGlyph& g) { return isUpright(g) && !g.traits.intersects(kPlainMask); });
}

std::optional<double> PageGlyphJoin::dominantBaseline(TextRange range) const {
    if (!isReliable) return std::nullopt;
    std::map<std::int64_t, RowTally> bins;
    for (std::size_t i = range.location; i < range.end() && i < glyphOfCharacter.size(); ++i) {
        if (glyphOfCharacter[i] < 0) continue;
        const PageGlyph& g = inventory.glyphs[glyphOfCharacter[i]];
        if (!isUpright(g)) continue;
        RowTally& tally = bins[quarterBin(g.origin.y)];
        tally.count += 1;
        tally.size = std::max(tally.size, g.size);
    }
    const std::pair<const std::int64_t, RowTally>* best = nullptr;
    for (const auto& entry : bins) {  // ascending bins: a later bin wins only when strictly better
        if (!best || std::tie(entry.second.count, entry.second.size) > std::tie(best->second.count, best->second.size)) {
            best = &entry;
        }
    }
    if (!best) return std::nullopt;
    return static_cast<double>(best->first) / 4;
}

std::vector<std::optional<std::size_t>> PageGlyphJoin::lineIndicesOfDroppedGlyphs(const std::vector<Line>& lines) const {
    const auto& glyphs = inventory.glyphs;
    std::vector<std::int64_t> firstCharacter(glyphs.size(), -1);
    for (std::size_t c = glyphOfCharacter.size(); c-- > 0;) {
        if (glyphOfCharacter[c] >= 0) firstCharacter[glyphOfCharacter[c]] = static_cast<std::int64_t>(c);
    }
    auto lineOfCharacter = [&](std::int64_t c) -> std::optional<std::size_t> {
        auto after = std::upper_bound(lines.begin(), lines.end(), static_cast<std::size_t>(c),
                                      [](std::size_t value, const Line& line) { return value < line.range.location; });
        if (after == lines.begin()) return std::nullopt;
        const Line& line = *(after - 1);
        if (static_cast<std::size_t>(c) >= line.range.end()) return std::nullopt;
        return static_cast<std::size_t>(after - 1 - lines.begin());
    };

    std::vector<std::optional<std::size_t>> result;
    for (int g : dropped) {
        const PageGlyph& glyph = glyphs[g];
        Point m = midpoint(glyph);
        double below = glyph.font >= 0 && static_cast<std::size_t>(glyph.font) < inventory.fontExtents.size()
                           ? inventory.fontExtents[glyph.font].below
                           : PageGlyphInventory::FontExtent{}.below;
        struct Found {
            std::size_t line;
            double distance;
        };
        auto look = [&](int step) -> std::optional<Found> {
            for (int k = 1; k <= kWindow; ++k) {
                int n = g + step * k;
                if (n < 0 || n >= static_cast<int>(glyphs.size())) return std::nullopt;
                if (firstCharacter[n] < 0) continue;
                const PageGlyph& neighbour = glyphs[n];
                double s = std::max(neighbour.size, glyph.size), dy = neighbour.origin.y - glyph.origin.y;
                if (dy < -std::max(0.9 * s, glyph.size * below) || dy > 0.9 * s) return std::nullopt;
                auto line = lineOfCharacter(firstCharacter[n]);
                if (!line) return std::nullopt;
                return Found{*line, std::fabs(midpoint(neighbour).x - m.x)};
            }
            return std::nullopt;
        };
        auto backward = look(-1), forward = look(+1);
        if (backward && (!forward || backward->distance <= forward->distance)) {
            result.push_back(backward->line);
        } else if (forward) {
            result.push_back(forward->line);
        } else {
            std::optional<std::size_t> smallest;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].bounds.contains(m) && (!smallest || lines[i].bounds.height() < lines[*smallest].bounds.height())) {
                    smallest = i;
                }
            }
            result.push_back(smallest);
        }
    }
    return result;
}

}  // namespace quillar
