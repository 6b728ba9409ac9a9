#pragma once
// The inline formulas of a block: stretches of the block text set in math fonts, each with its box on the page,
// which reading mode shows as cut-outs of the page. They start from the lines' math runs, grow over neighbouring
// glyphs inside their box, merge, give way to the block's line crops, and finally carry the x of every position.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Quillar/structure/estimator/rows/LineCrops.h"

namespace quillar::DocumentStructureEstimator {

// The block's inline-math spans and line crops, each none when there is none.
std::pair<InlineMathSpans, LineCropList> inlineMathAndCrops(const std::vector<Line>& lines,
                                                            const HyphenVocabulary& vocabulary);

// The spans of the lines' math runs (clipped to their lines), grown and merged; none when there is none.
InlineMathSpans mathSpansFromRuns(const BlockText& block);
// Each span takes in glyphs beside it whose ink lies in its box (over at most two white-space characters), and
// accent marks set apart inside a box become suppressed one-position spans.
std::vector<DocumentInlineMathSpan> growMathSpans(std::vector<DocumentInlineMathSpan> spans, const BlockText& block);
// Neighbouring spans on one row merge; a span lying 70 % inside a larger one is suppressed; a box taller than three
// font sizes is cut to three about its centre.
std::vector<DocumentInlineMathSpan> mergeMathSpans(std::vector<DocumentInlineMathSpan> spans, double overlapRatio);
// A span that a crop partly covers keeps its longest part outside every crop, boxed by that part's glyphs.
std::vector<DocumentInlineMathSpan> refineSpansAgainstCrops(const std::vector<DocumentInlineMathSpan>& spans,
                                                            const std::vector<DocumentLineCrop>& crops,
                                                            const BlockText& block);
// Every crop, and every visible span outside a crop, gets the x of each of its positions.
std::pair<InlineMathSpans, LineCropList> fillUnitX(InlineMathSpans spans, LineCropList crops, const BlockText& block);

}  // namespace quillar::DocumentStructureEstimator
