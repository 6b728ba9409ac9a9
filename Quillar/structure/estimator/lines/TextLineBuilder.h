#pragma once
// Turns the text lines of one page, as the page layer reports them, into estimator lines: their fonts, their box
// on the page, the glyph geometry of every unit, and their inline mathematics. Every later stage works on the lines
// made here.
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/pdf/PDFPageAttributedText.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar {
class PageGlyphJoin;
}

namespace quillar::DocumentStructureEstimator {

// What the builder reads of one page; made once per page.
struct TextLineContext {
    const platform::PDFPageAttributedText& page;  // the page text with its fonts and character bounds
    std::int64_t pageIndex = 0;
    double pageHeight = 0;  // the media box's height and lower edge
    double pageBottom = 0;
    const PageGlyphJoin* join = nullptr;  // the page's join of characters to scanned glyphs, when there is one
    std::vector<FaceClass> facesByFont;   // the face of each font of the join's inventory
};

// Appends the lines of one text line of the page (a range of its text, without the line break): one for every
// piece the hidden text leaves, or two where a caption starts below a running title glued to it.
void linesForTextLine(const TextLineContext& context, TextRange range, std::vector<Line>& output);

// One line from a range of page characters; none when the range holds no visible text, none of it carries a usable
// font, or its bounds are empty or not finite.
std::optional<Line> makeTextLine(const TextLineContext& context, TextRange range);

}  // namespace quillar::DocumentStructureEstimator
