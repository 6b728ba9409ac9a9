#pragma once
// The one seam between reading text and a typesetter. Everything that needs line geometry, typeset widths or font
// metrics (row heights, character positions, inline-formula unit fractions) asks through it, so that the logic
// above stays plain C++ and the text is measured by the same engine that draws it. Offsets are UTF-16 units of the
// attributed text; coordinates are points with the origin at the text's top-left corner, y down, no margins.
#include <vector>

#include "Quillar/reading/text/ReadingAttributedText.h"
#include "Quillar/reading/text/ReadingTextLayout.h"

namespace quillar {

class ReadingTextMeasuring {
public:
    // The text laid out in a width: its lines (each with one more `charX` entry than characters, the last being the
    // line's trailing edge) and the height the text needs. An empty text or a width that is not positive gives no
    // lines and height 0.
    struct Laidout {
        std::vector<ReadingTextLayout::Line> lines;
        double height = 0;
        bool operator==(const Laidout&) const = default;
    };

    // The text typeset as a single line without wrapping: the horizontal offset of each UTF-16 index 0 … n (n + 1
    // entries) and the line's typographic width.
    struct TypesetLine {
        std::vector<double> offsets;
        double width = 0;
        bool operator==(const TypesetLine&) const = default;
    };

    // What the inline-formula placement needs of a font, in points.
    struct FontMetrics {
        double pointSize = 0;
        double capHeight = 0;
        bool operator==(const FontMetrics&) const = default;
    };

    virtual ~ReadingTextMeasuring() = default;

    virtual Laidout layout(const ReadingAttributedText& text, double width) = 0;
    virtual TypesetLine typesetLine(const ReadingAttributedText& text) = 0;
    virtual FontMetrics fontMetrics(const ReadingAttributedText::Font& font) = 0;
};

}  // namespace quillar
