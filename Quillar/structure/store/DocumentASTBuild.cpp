#include "Quillar/structure/store/DocumentASTBuild.h"

#include <chrono>
#include <cmath>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFDocumentError.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/structure/estimator/DocumentStructureEstimator.h"
#include "Quillar/structure/figures/DocumentAST+Figures.h"
#include "Quillar/structure/store/DocumentEquationRegions.h"

namespace quillar {

namespace {

constexpr double pointLimit = 1000000;

bool withinLimit(double v) { return std::isfinite(v) && v > -pointLimit && v < pointLimit; }

}  // namespace

std::optional<DocumentDestination> outlineDestination(const std::optional<platform::PDFDestination>& destination) {
    if (!destination) return std::nullopt;
    DocumentDestination out;
    out.page = static_cast<std::int64_t>(destination->pageIndex) + 1;
    if (destination->point && withinLimit(destination->point->x) && withinLimit(destination->point->y))
        out.point = destination->point;
    return out;
}

std::optional<DocumentOutlineNode> outlineNode(const platform::PDFOutlineItem& item, std::int64_t level,
                                               std::int64_t& counter) {
    std::string title = item.label ? trimmingWhitespaceAndNewlines(std::string_view(*item.label)) : std::string();
    if (title.empty()) return std::nullopt;
    DocumentOutlineNode node;
    node.id = "outline-" + std::to_string(++counter);
    node.title = std::move(title);
    node.level = level;
    for (const auto& child : item.children)
        if (auto childNode = outlineNode(child, level + 1, counter)) node.children.push_back(std::move(*childNode));
    node.destination = outlineDestination(item.destination);
    return node;
}

std::optional<DocumentAST> outlineDocumentAST(const platform::PDFDocument& document, const std::string& fileId) {
    // The page layer cuts a hostile outline off (depth and item count), so the walk below ends.
    const auto items = document.outline();
    std::int64_t counter = 0;
    std::vector<DocumentOutlineNode> nodes;
    for (const auto& item : items)
        if (auto node = outlineNode(item, 0, counter)) nodes.push_back(std::move(*node));
    if (nodes.empty()) return std::nullopt;
    DocumentAST ast;
    ast.fileId = fileId;
    ast.schemaVersion = DocumentAST::currentSchemaVersion;
    ast.source = DocumentStructureSource::pdfOutline;
    ast.outline = std::move(nodes);
    ast.builtAt = std::chrono::system_clock::now();
    return ast;
}

std::optional<DocumentAST> buildDocumentAST(const platform::PDFDocument& document,
                                            const platform::PDFContentDocument* content, const std::string& fileId) {
    auto outline = outlineDocumentAST(document, fileId);
    auto estimated = DocumentStructureEstimator::estimate(document, content, fileId);
    if (!outline) return estimated;
    if (!estimated) return outline;
    outline->source = DocumentStructureSource::mixed;
    outline->blocks = std::move(estimated->blocks);
    outline->citationMentions = std::move(estimated->citationMentions);
    outline->overlaidLineDrops = std::move(estimated->overlaidLineDrops);
    outline->hiddenTextDrops = std::move(estimated->hiddenTextDrops);
    return outline;
}

std::optional<DocumentAST> buildASTFromPDFData(const std::string& bytes, const std::string& fileId) {
    std::optional<platform::PDFDocument> document;
    try {
        document = platform::PDFDocument::fromBytes(bytes);
    } catch (const platform::PDFDocumentError&) {
        return std::nullopt;
    }
    // The estimate reads every page's text, and measuring the equations reads their pages' again.
    document->keepPageTexts();
    // Without the content parser the pages are read from their text alone.
    auto content = document->contentDocument();
    auto ast = buildDocumentAST(*document, content ? &*content : nullptr, fileId);
    if (!ast) return std::nullopt;
    DocumentAST built = DocumentEquationRegions::applyRenderedCrops(*ast, *document);
    const auto detection = detectFigureRegions(built, bytes, static_cast<std::int64_t>(document->pageCount()),
                                               content ? &*content : nullptr);
    auto captioned = figureBlocksFromCaptionRegions(built, detection.regions);
    built.blocks.insert(built.blocks.end(), captioned.begin(), captioned.end());
    built.blocks.insert(built.blocks.end(), detection.regionBlocks.begin(), detection.regionBlocks.end());
    return built.settleEquationLegacyRegions();
}

}  // namespace quillar
