#pragma once
// Ties the text of one page, as the page layer reports it (UTF-16 units, each with its bounds), to the glyphs the
// scanner found on the page: for each unit the glyph that drew it, whether that can be trusted, the upright glyphs no
// unit accounts for, and the ranges of text whose glyphs are hidden. Built once, then only read.
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFPageText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphInventory.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillar {

// Line breaks and the white-space units the page text carries without bounds.
bool isPageWhitespace(char16_t unit);
bool isPageLineBreak(char16_t unit);
// NaN gives 0; otherwise clamped to ±1e12 and truncated toward zero.
std::int64_t clampedInteger(double value);

class PageGlyphJoin {
public:
    // A text line of the page: its bounds and its half-open range of units.
    struct Line {
        Rect bounds;
        TextRange range;
    };

    // characterRects has one rectangle per unit: the null rectangle at a line break, the zero rectangle for white
    // space and for units without bounds, else the unit's bounds (see characterRects(of:)).
    PageGlyphJoin(PageGlyphInventory inventory, std::u16string_view characters, const std::vector<Rect>& characterRects);

    // The join's input rectangles from the page layer's text.
    static std::vector<Rect> characterRects(const platform::PDFPageText& text);
    // Some glyph is upright and drawn plainly; pages without one get no join.
    static bool hasJoinableGlyph(const PageGlyphInventory& inventory);

    // The most common baseline y of the joined characters of a range; none when unreliable or nothing counted.
    std::optional<double> dominantBaseline(TextRange range) const;
    // For each entry of `dropped`, the index of the line (ordered by range, not overlapping) it belongs to.
    std::vector<std::optional<std::size_t>> lineIndicesOfDroppedGlyphs(const std::vector<Line>& lines) const;

    std::vector<std::int32_t> glyphOfCharacter;  // glyph index per unit, or -1
    std::vector<int> dropped;                    // upright plain glyphs joined to no unit (reliable joins only)
    bool isReliable = false;                     // at least 90% of the counted units were joined
    PageGlyphInventory inventory;
    std::vector<TextRange> hiddenRanges;
    int hiddenLineCount = 0;
    int hiddenCharacterCount = 0;  // non-white-space units inside hiddenRanges

    // The hidden flag of each glyph: clipped out, or invisible and not over a picture, unless most glyphs are.
    static std::vector<bool> hiddenGlyphFlags(const std::vector<PageGlyph>& glyphs, const std::vector<Rect>& pictures);

    struct Work;

private:
    void findHiddenRanges(Work& work, const std::vector<bool>& flags);
};

}  // namespace quillar
