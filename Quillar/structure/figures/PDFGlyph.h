#pragma once
// One glyph of a page's text as the table grid builder reads it: its place in the page text, its box in page space
// (points, y upwards), its font size and weight, and its character.
#include <cstdint>

namespace quillar {

struct PDFGlyph {
    std::int64_t index = 0;  // the character's position in the page text
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
    double size = 0;  // font size in points
    bool isBold = false;
    std::uint32_t unicode = 0;  // the Unicode scalar value

    bool operator==(const PDFGlyph&) const = default;
};

}  // namespace quillar
