#pragma once
// The working state of building a PageGlyphJoin, shared by the join and its hidden-text search. Internal to
// Quillar/pdf.
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillar {

// Glyphs that share one of the four axis directions, in frame coordinates.
struct GlyphFrame {
    int turns = 0;
    std::vector<double> starts, ends, lines;
    std::vector<int> indices;
    double widest = 0;
    bool sorted = false;

    // After sorting: the positions of the glyphs (in start order) grouped by band of `bandHeight` across the
    // lines, each band's in start order, so that a search near one line need not pass every line's glyphs. Glyphs
    // whose line is not finite or far out stay in `unbanded`; a frame with a start or end that is not finite has no
    // bands and is searched whole.
    static constexpr double bandHeight = 8;
    bool banded = false;
    std::vector<std::int64_t> bandOfPosition;  // in band order
    std::vector<std::uint32_t> positionsByBand;
    std::vector<std::uint32_t> unbanded;

    double along(Point p) const;
    double line(Point p) const;
    void sort();
    void makeBands();
    // The band holding a line, or none for a line too far out to band.
    static std::optional<std::int64_t> bandOf(double line);
};

struct GlyphCandidate {
    int glyph = 0;
    int frame = 0;
    double start = 0, end = 0, line = 0;
    double cover = 0;
    bool inside = false;
    double endGap = 0, startGap = 0;

    bool hasMatchingEdge() const { return endGap <= 0.05 || startGap <= 0.05; }
    bool isExact() const { return endGap <= 0.05 && startGap <= 0.05; }
};

struct PageGlyphJoin::Work {
    Work(const PageGlyphInventory& inventory, std::u16string_view characters, const std::vector<Rect>& rects);

    const std::vector<PageGlyph>& glyphs;
    std::u16string_view characters;
    const std::vector<Rect>& rects;
    std::vector<std::uint8_t> whitespace;
    std::vector<GlyphFrame> frames;
    std::vector<int> frameOrder;          // frame numbers by turns
    std::vector<std::uint8_t> frameOfGlyph;  // 255: no frame
    int uprightFrame = 0;

    // Candidates of every frame, in turns order, for a unit's rectangle.
    std::vector<GlyphCandidate> candidates(const Rect& rect);
    // Text lines: maximal runs of units between null rectangles, as [first, end) pairs (possibly empty).
    std::vector<std::pair<std::size_t, std::size_t>> lines() const;
};

}  // namespace quillar
