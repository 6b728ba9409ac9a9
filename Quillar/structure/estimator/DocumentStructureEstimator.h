#pragma once
// The estimator's entry: a PDF's pages through line assembly, the per-page passes, column order, the role passes,
// the references pass, block assembly and citation mentions into a heuristic document structure whose blocks carry
// stable ids. Synchronous and stateless: builds of different papers may run it at the same time.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::platform {
class PDFDocument;
class PDFContentDocument;
}  // namespace quillar::platform

namespace quillar::DocumentStructureEstimator {

// Pages after this one are not read.
inline constexpr std::size_t pipelinePageLimit = 500;

// The pipeline's structure, or none when it gives none or its structure has no blocks. `content` is the same PDF
// opened for its content streams (the glyph scan); without it the pages are read from their text alone.
std::optional<DocumentAST> estimate(const platform::PDFDocument& document, const platform::PDFContentDocument* content,
                                    const std::string& fileId);

// None for a document without pages or without text lines. `diagnostics`, when given, receives the run's tallies.
std::optional<DocumentAST> runPipeline(const platform::PDFDocument& document,
                                       const platform::PDFContentDocument* content, const std::string& fileId,
                                       PipelineDiagnostics* diagnostics);

// Stable ids and fingerprints computed over the text without the signs the estimator inserted; each block keeps
// its full text and loses its sign-free copy.
DocumentAST assignBlockIdentities(DocumentAST ast);

}  // namespace quillar::DocumentStructureEstimator
