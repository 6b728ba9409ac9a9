#pragma once
// The box of every character of a selection, recovered from its page's glyph boxes, for selections on pages with
// Chinese, Japanese or Korean text: the page layer reports such text with spaces between characters that the page
// does not show apart. Markup hugs the characters with these boxes, and copied text drops only the spaces between
// glyphs that touch. Any mismatch between the selection's text, its lines and the page text gives absent boxes rather
// than wrong ones.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/geometry/Rect.h"

namespace quillar {

namespace platform {
class PDFSelection;
struct PDFPageText;
}  // namespace platform

struct PDFSelectionGlyphBoxes {
    // One optional box per Unicode scalar of a text.
    using Boxes = std::vector<std::optional<Rect>>;
    // Page character index → glyph box (page space).
    using GlyphMap = std::unordered_map<std::size_t, Rect>;

    // A one-page line found in its page's text.
    struct Located {
        std::size_t page = 0;
        std::vector<std::size_t> units;  // for each UTF-16 unit of the line's text, its index in the page text
        std::u32string scalars;          // the line's text as scalars
    };

    // Per line given: absent when the line could not be tied to its page, else a box per scalar of its text.
    std::vector<std::optional<Boxes>> pieceBoxes;
    // A box per scalar of the whole selection's text; absent when that text does not align with its lines.
    std::optional<Boxes> selectionBoxes;

    // The boxes of a selection cut into its lines (in order); absent when no page of the selection has CJK text.
    static std::optional<PDFSelectionGlyphBoxes> make(const platform::PDFSelection& selection,
                                                      const std::vector<platform::PDFSelection>& lines);
    static std::optional<Located> locate(const platform::PDFSelection& line, std::size_t page,
                                         const platform::PDFPageText& text);
    // The glyph box of every character below `bound` that sits on a glyph.
    static GlyphMap pageGlyphMap(const platform::PDFPageText& text, std::size_t bound);
    static std::optional<Boxes> boxesOfLine(const Located& located, const std::map<std::size_t, GlyphMap>& maps);
    static std::optional<Boxes> alignToSelection(const std::vector<std::optional<Boxes>>& pieces,
                                                 const std::vector<platform::PDFSelection>& lines,
                                                 std::u16string_view selectionText);
};

// Some scalar of the text is CJK.
bool containsCJK(std::u16string_view text);
// The selection's text with the spaces between CJK characters removed, with the glyph boxes as evidence where they
// align; absent when the selection has no text.
std::optional<std::u16string> textWithoutCJKSpaces(const platform::PDFSelection& selection);

}  // namespace quillar
