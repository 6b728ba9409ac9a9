#pragma once
// The outline a version-11 structure takes from the PDF's own bookmarks: one node per item with a title, numbered
// outline-1, outline-2… in pre-order, with the page (from 1) and point each leads to.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFOutlineItem.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

// A crafted outline can nest without end; deeper levels and further items are left out with their subtrees.
inline constexpr std::int64_t maximumOutlineLevels = 64;
inline constexpr std::int64_t maximumOutlineNodes = 100000;

// An AST of source pdfOutline holding only the outline, built now; none when no item has a title.
std::optional<DocumentAST> structureFromOutline(const platform::PDFDocument& document, const std::string& fileId);
std::optional<DocumentAST> structureFromOutline(const std::vector<platform::PDFOutlineItem>& items,
                                                std::size_t pageCount, const std::string& fileId);
// The item's node at `level`, the counter advanced for it and each kept node below it; none for an item whose
// trimmed label is empty (its subtree goes with it), below the deepest level, or past the most nodes.
std::optional<DocumentOutlineNode> outlineNode(const platform::PDFOutlineItem& item, std::size_t pageCount,
                                               std::int64_t level, std::int64_t& counter);
// The page (from 1) of a destination on one of the document's pages, with its point when both coordinates are
// finite and below 1,000,000 in magnitude.
std::optional<DocumentDestination> outlineDestination(const std::optional<platform::PDFDestination>& destination,
                                                      std::size_t pageCount);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
