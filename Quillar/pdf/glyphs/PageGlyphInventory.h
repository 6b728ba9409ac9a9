#pragma once
// What one page scan yields: the glyphs, the fonts met so far in the document, short rules and picture rectangles.
#include "Platform/geometry/Rect.h"
#include "Quillar/pdf/glyphs/PageGlyph.h"

#include <string>
#include <vector>

namespace quillar {

struct PageGlyphInventory {
    // How far a font reaches above and below its baseline, in units of the font size.
    struct FontExtent {
        double above = 0.9;
        double below = 0.3;
        bool operator==(const FontExtent&) const = default;
    };

    std::vector<std::string> fonts;        // in order of first use in the document, subset tags removed
    std::vector<FontExtent> fontExtents;   // one per font
    std::vector<PageGlyph> glyphs;         // in painting order
    bool truncated = false;                // the page reached a scanning limit
    std::vector<bool> fixedPitchFonts;     // one per font: monospaced
    std::vector<Rect> rules;               // short horizontal rules, in painting order
    std::vector<Rect> pictures;            // image rectangles, in painting order

    bool operator==(const PageGlyphInventory&) const = default;
};

}  // namespace quillar
