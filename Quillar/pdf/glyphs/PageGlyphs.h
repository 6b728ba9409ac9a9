#pragma once
// The glyphs of a page (box, font size, weight, character) and the ruling lines drawn near a region: what the table
// grid builder needs to turn a table on a page into rows and cells.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/figures/PDFGlyph.h"
#include "Quillar/structure/figures/TableRule.h"

namespace quillar {

namespace platform {
class PDFDocument;
class PDFPage;
struct PDFPageAttributedText;
struct PDFPageFont;
struct PDFPageText;
}  // namespace platform

// The glyphs of the page text in text order: white space, line breaks and characters without a box give none.
std::vector<PDFGlyph> pageGlyphs(const platform::PDFPageAttributedText& text);
std::vector<PDFGlyph> pageGlyphs(const platform::PDFPage& page);
// The page's glyphs whose box centres lie in the region grown by 1 point; none for a page the document lacks.
std::vector<PDFGlyph> glyphsInRegion(const platform::PDFDocument& document, int pageIndex, const Rect& region);
// Thin rectangles near the region (within 3 points of it) as rules: at most 2.5 high and at least 15 wide is
// horizontal, else at most 2.5 wide and at least 6 high is vertical; merged with a tolerance of 1 point.
std::vector<TableRule> rulesInRegion(const std::vector<Rect>& rects, const Rect& region);
// A character near `index` (tried at it, then ±1, ±2, ±3) whose box centre lies in the rectangle grown by 0.75
// points; none for a rectangle without a positive height.
std::optional<std::size_t> nearbyCharacterIndex(const platform::PDFPageText& text, std::int64_t index,
                                                const Rect& rect);
// Bold by the font's own traits or by a fragment of its name ("bold", "cmbx", "sfbx", "cmssbx", "medi", "black",
// "heavy").
bool isBoldFont(const platform::PDFPageFont& font);

}  // namespace quillar
