#pragma once
// The version-11 structure estimator as the structure replay runs it: the PDF's own outline combined with the
// structure guessed from the page text. The main pass reads at most 500 pages and runs the line passes in their
// fixed order: overlaid text, body size, per page indents and equations, two-column order, inline tails and
// equation clusters; then roles, running heads, blocks, citation mentions and block identities.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

inline constexpr std::size_t mainPassPageLimit = 500;

// The outline's AST with the heuristic blocks and mentions (source mixed) when both exist; else whichever does.
std::optional<DocumentAST> estimate(const platform::PDFDocument& document, const std::string& fileId);
// The main pass's AST when it has blocks.
std::optional<DocumentAST> heuristicStructure(const platform::PDFDocument& document, const std::string& fileId);
// None for a document without pages, without lines, or without a positive body size.
std::optional<DocumentAST> runMainPass(const platform::PDFDocument& document, const std::string& fileId);

// The lines of each page read (at most the first 500), in page order: an empty list for a page without text or
// with a flat media box; no entry for a page that cannot be opened.
std::vector<std::vector<Line>> readPageLines(const platform::PDFDocument& document);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
