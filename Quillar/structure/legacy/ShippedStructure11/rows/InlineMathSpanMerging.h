#pragma once
// Cleaning of the inline formula spans gathered for one version-11 paragraph or reference block: pieces of one
// formula cut apart by the line builder are merged, small spans lying mostly inside a larger one are marked
// suppressed (they stay in the list), and spans taller than three font sizes are cut down about their centre.
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// Fewer than two spans come back unchanged. Otherwise the spans in text order, neighbours in the text on one page
// that overlap vertically and stand at most a font size apart merged, spans covered to 70 % by a larger one
// suppressed (the larger one grows over them), and the others capped in height.
std::vector<DocumentInlineMathSpan> mergeInlineMathSpans(std::vector<DocumentInlineMathSpan> spans);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
