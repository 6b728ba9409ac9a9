#pragma once
// How the version-11 estimator turns one line of a page's text into a Line: the line's fonts (dominant size, name,
// boldness, math-font share, significant sizes), its box from the bounds of its characters, its inline math runs,
// and a few words cut from before a caption label. The page is read through its attributed text: the UTF-16 page
// text, the font of every unit and the bounds of a range of units (Platform/pdf fills it; tests may fill it by hand).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/pdf/PDFPageAttributedText.h"
#include "Platform/pdf/PDFTextRange.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/FontNameCounts.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The page a line is built on, read only.
struct PageView {
    const platform::PDFPageAttributedText& text;
    std::int64_t pageIndex = 0;  // counted from 0
    double pageHeight = 0;       // of the media box
};

// A line from one line range of the page text (without its line end); none for a blank line, a line whose
// characters carry no font, a dominant size that is not positive, or a line without bounds on the page.
std::optional<Line> buildLine(const PageView& page, platform::PDFTextRange lineRange);
// A line whose text has one to three words before "Figure 3:" and the like starts at the label instead; its box stays.
Line trimCaptionLead(Line line);
// buildLine, then trimCaptionLead, appended to the page's lines; a rejected range appends nothing.
void collectPageLine(const PageView& page, platform::PDFTextRange lineRange, std::vector<Line>& lines);
// collectPageLine over every line of the page text, in order.
std::vector<Line> collectPageLines(const PageView& page);

// The inline math runs of a span of page text as (offset, length) in UTF-16 units: math units (a math font, U+FFFD,
// private use), bridged by up to three gap or math-symbol characters, widened by adjoining smaller-font units, and
// kept when they hold two math units, a replacement or private-use character, or a math unit and a math symbol.
// Empty when a flag list does not have one entry per unit.
std::vector<std::pair<std::int64_t, std::int64_t>> inlineMathRuns(std::u16string_view span,
                                                                  const std::vector<bool>& mathFlags,
                                                                  const std::vector<bool>& smallFlags);

// The lower-cased name contains a fragment of a TeX or math font's name ("cmmi", "msbm", "math", "symbol"…).
bool isMathFontName(std::string_view fontName);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
