#pragma once
// The three factories of the app's marks on a page, one per line rectangle (page space, y up) and colour (0-255 a
// component). The mirror of the paper's annotations and the theme reveal call them; the caller names the mark and sets
// its page. What a mark looks like on dark pages is decided when it is drawn (SoftDarkMarkLook), not here.
#include "Platform/geometry/Rect.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/reader/pdfpane/marks/PDFMark.h"

namespace quillar {

// A highlight: a text line is trimmed top and bottom by min(max(height / 2 - 1, 0), 0.18 × height), so that the
// highlights of adjacent lines do not overlap; an area highlight (isArea) covers its rectangle whole. Light fill at
// opacity 0.35.
PDFMark makeHighlightAnnotation(const TextAnnotationRGBColor& rgb, const Rect& line, bool isArea = false);
// An underline: a bar from the line's left edge, 0.15 of its height above its bottom, as wide as the line (at least
// 1 point) and a quarter of its height thick, clamped to 0.625 … 2 points; opaque, not antialiased.
PDFMark makeUnderlineAnnotation(const TextAnnotationRGBColor& rgb, const Rect& line);
// An area annotation (an image area): the rectangle framed by a 2-point opaque border, filled at opacity 0.12.
PDFMark makeAreaAnnotation(const TextAnnotationRGBColor& rgb, const Rect& rect);

}  // namespace quillar
