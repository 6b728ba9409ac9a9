#pragma once
// Where the running text of a version-11 structure refers to a figure, table or algorithm caption (Figure 3,
// Tab. 2, 図 4) or to an entry of the reference list ([12], [3, 5-7]): the box of the referring words on the page,
// the block referred to, the words themselves and the kind.
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/pdf/PDFPageText.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// The text of the page at an index, or nullptr when the document has no such page (or it cannot be read).
using PageTextSource = std::function<const platform::PDFPageText*(std::int64_t pageIndex)>;

// Mentions in heading and paragraph lines, line by line: caption mentions (Latin, CJK, then Arabic and Hebrew
// labels) whose key names a caption block, then bracketed citations of which a number names a reference entry, on
// lines that are not themselves part of the reference list. A mention whose characters have no box with an area
// on the page is left out. Boxes are rounded to two decimals.
std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines,
                                                      const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const PageTextSource& pages);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
