#pragma once
// A paper's structure from its PDF bytes: the PDF's own outline and the estimator's blocks merged, crops measured on
// the rendered pages, figure and table regions added and the equations' earlier regions settled. Runs off the main
// thread; the documents it opens are made and dropped inside one call.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/pdf/PDFOutlineItem.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::platform {
class PDFDocument;
class PDFContentDocument;
}  // namespace quillar::platform

namespace quillar {

// None when the bytes do not open as a PDF or neither the outline nor the estimator yields a structure.
std::optional<DocumentAST> buildASTFromPDFData(const std::string& bytes, const std::string& fileId);

// The outline and the estimator's structure merged (source "mixed" when both are present), before crops and figures.
// `content` is the same PDF opened for its content streams, or null.
std::optional<DocumentAST> buildDocumentAST(const platform::PDFDocument& document,
                                            const platform::PDFContentDocument* content, const std::string& fileId);

// A structure holding only the PDF's outline; none without a titled outline item.
std::optional<DocumentAST> outlineDocumentAST(const platform::PDFDocument& document, const std::string& fileId);

// The item's node with its subtree; none for an item without a title (its subtree goes with it). `counter` numbers
// the nodes in pre-order across the whole outline.
std::optional<DocumentOutlineNode> outlineNode(const platform::PDFOutlineItem& item, std::int64_t level,
                                               std::int64_t& counter);

// The destination's page counted from 1, with its point when both coordinates are finite and within ±1,000,000.
std::optional<DocumentDestination> outlineDestination(const std::optional<platform::PDFDestination>& destination);

}  // namespace quillar
