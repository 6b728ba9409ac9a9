// Text a page carries but never shows: glyphs clipped away, or drawn invisibly where no picture lies under them.
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphJoinWork.h"

#include <algorithm>
#include <cmath>

namespace quillar {

namespace {

using Traits = PageGlyph::Traits;

Point midpointOf(const PageGlyph& g) {
    return {g.origin.x + g.baseline.dx * g.advance * 0.5, g.origin.y + g.baseline.dy * g.advance * 0.5};
}

// Two neighbouring glyphs of a line that do not continue one another: another direction, another baseline, or a gap.
bool apart(const PageGlyph& p, const PageGlyph& c) {
    if (p.baseline.dx * c.baseline.dx + p.baseline.dy * c.baseline.dy <= 0.99) return true;
    double w = std::max(std::max(p.size, c.size), 1.0);
    double dx = c.origin.x - p.origin.x, dy = c.origin.y - p.origin.y;
    double along = dx * p.baseline.dx + dy * p.baseline.dy;
    double across = std::fabs(dx * p.baseline.dy - dy * p.baseline.dx);
    return across > 0.5 * w || along < -0.25 * w || along - p.advance > 2.5 * w;
}

}  // namespace

std::vector<bool> PageGlyphJoin::hiddenGlyphFlags(const std::vector<PageGlyph>& glyphs, const std::vector<Rect>& pictures) {
    std::vector<bool> flags(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const PageGlyph& g = glyphs[i];
        if (g.traits.contains(Traits::clippedOut)) {
            flags[i] = true;
        } else if (g.traits.contains(Traits::invisible) && !g.traits.contains(Traits::clipMode)) {
            Point m = midpointOf(g);
            bool overPicture = false;
            for (const Rect& picture : pictures) {
                if (picture.insetBy(-1, -1).contains(m)) {
                    overPicture = true;
                    break;
                }
            }
            flags[i] = !overPicture;
        }
    }
    // A page drawn mostly invisibly (a text layer over a scan) keeps only its clipped glyphs hidden.
    std::size_t visible = 0, invisible = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].traits.contains(Traits::blankCode)) continue;
        if (!flags[i]) {
            ++visible;
        } else if (!glyphs[i].traits.contains(Traits::clippedOut)) {
            ++invisible;
        }
    }
    if (!glyphs.empty() && visible < invisible) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (!glyphs[i].traits.contains(Traits::clippedOut)) flags[i] = false;
        }
    }
    return flags;
}

void PageGlyphJoin::findHiddenRanges(Work& work, const std::vector<bool>& flags) {
    for (auto& frame : work.frames) frame.sort();
    const auto& glyphs = work.glyphs;
    std::vector<TextRange> ranges;
    for (auto [first, end] : work.lines()) {
        std::vector<std::size_t> units;
        for (std::size_t u = first; u < end; ++u) {
            if (!work.whitespace[u] && !work.rects[u].isEmpty()) units.push_back(u);
        }
        if (units.empty()) continue;

        std::vector<int> votes;
        bool examine = false;
        for (std::size_t u : units) {
            int exact = 0, flagged = 0;
            for (const auto& candidate : work.candidates(work.rects[u])) {
                if (!candidate.isExact()) continue;
                ++exact;
                flagged += flags[candidate.glyph] ? 1 : 0;
            }
            int vote = exact == 0 ? 0 : flagged == exact ? -1 : flagged == 0 ? 1 : 0;
            votes.push_back(vote);
            examine = examine || vote == -1 || (glyphOfCharacter[u] >= 0 && flags[glyphOfCharacter[u]]);
        }
        if (!examine) continue;

        // Segments: positions in `units`, split where a flagged and an unflagged glyph stand apart.
        std::vector<std::pair<std::size_t, std::size_t>> segments;
        std::size_t segmentStart = 0;
        std::optional<std::size_t> previous;
        for (std::size_t k = 0; k < units.size(); ++k) {
            int glyph = glyphOfCharacter[units[k]];
            if (glyph < 0) continue;
            if (previous) {
                int p = glyphOfCharacter[units[*previous]];
                if (flags[p] != flags[glyph] && apart(glyphs[p], glyphs[glyph])) {
                    segments.emplace_back(segmentStart, k - 1);
                    segmentStart = k;
                }
            }
            previous = k;
        }
        segments.emplace_back(segmentStart, units.size() - 1);

        bool wholeLineHidden = true;
        for (auto [from, to] : segments) {
            int balance = 0, flaggedJoins = 0, plainJoins = 0;
            for (std::size_t k = from; k <= to; ++k) {
                balance += votes[k];
                int glyph = glyphOfCharacter[units[k]];
                if (glyph >= 0) (flags[glyph] ? flaggedJoins : plainJoins) += 1;
            }
            bool hidden = balance < 0 || (balance == 0 && flaggedJoins > plainJoins);
            if (!hidden) {
                wholeLineHidden = false;
                continue;
            }
            std::size_t lower = units[from], upper = units[to] + 1;
            if (lower > first && isLowSurrogate(work.characters[lower])) --lower;
            if (upper < end && isLowSurrogate(work.characters[upper])) ++upper;
            ranges.push_back(TextRange{lower, upper - lower});
        }
        if (wholeLineHidden) ++hiddenLineCount;
    }

    for (const TextRange& range : ranges) {
        if (!hiddenRanges.empty() && range.location <= hiddenRanges.back().end()) {
            TextRange& last = hiddenRanges.back();
            last.length = std::max(last.end(), range.end()) - last.location;
        } else {
            hiddenRanges.push_back(range);
        }
    }
    for (const TextRange& range : hiddenRanges) {
        for (std::size_t u = range.location; u < range.end(); ++u) hiddenCharacterCount += work.whitespace[u] ? 0 : 1;
    }
}

}  // namespace quillar
