#pragma once
// What line assembly takes from the page's own glyph scan: the join of the page text to the glyphs, the face of
// every font, and, per line, the glyphs the text left out, the baseline, math boxes grown over those glyphs and
// script runs measured from the glyphs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageText.h"
#include "Platform/pdfcontent/PDFContentPage.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"

namespace quillar::DocumentStructureEstimator {

// The page's glyphs joined to its text. None without a content page, on a rotated page, when the scan finds no
// glyph, or when no glyph is upright and plain; a truncated scan joins to no text at all.
std::optional<PageGlyphJoin> pageGlyphJoin(const platform::PDFPage& page, const platform::PDFContentPage* contentPage,
                                           const platform::PDFPageText& text, PageGlyphScanner& scanner);

// The face of a font by its name: math fonts, then styled faces (italic, slanted, bold), then TeX roman, then a
// variable font instance of weight 600 or more, else text.
FaceClass faceClass(std::string_view fontName);
// The faces of a page's fonts, with the body font (the non-math font carrying most characters) as text, and every
// TeX roman font as text when the body is one.
std::vector<FaceClass> faceClasses(const std::vector<std::string>& names, const std::vector<std::int64_t>& counts);
// faceClasses of the join's fonts counted by the characters they draw; empty for an unreliable join.
std::vector<FaceClass> pageFaceClasses(const PageGlyphJoin& join);

// Gives the page's lines their dropped glyphs (named from the TeX math codes where they can be), their baselines,
// math boxes grown over those glyphs, and script runs from the glyphs where the text layer gave none. Nothing for an
// unreliable join.
void applyGlyphJoin(std::vector<Line>& lines, const PageGlyphJoin& join);

// On a line with dropped glyphs: every glyph-measured math box grows over the dropped glyphs beside it, and is taken
// to hundredths of a point.
void widenMathRuns(Line& line);

}  // namespace quillar::DocumentStructureEstimator
