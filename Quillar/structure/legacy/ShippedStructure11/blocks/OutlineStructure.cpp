#include "Quillar/structure/legacy/ShippedStructure11/blocks/OutlineStructure.h"

#include <cmath>
#include <exception>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

bool isUsableCoordinate(double value) { return std::isfinite(value) && std::abs(value) < 1000000; }

}  // namespace

std::optional<DocumentDestination> outlineDestination(const std::optional<platform::PDFDestination>& destination,
                                                      std::size_t pageCount) {
    if (!destination || destination->pageIndex >= pageCount) return std::nullopt;
    DocumentDestination converted{std::int64_t(destination->pageIndex) + 1, std::nullopt};
    if (destination->point && isUsableCoordinate(destination->point->x) && isUsableCoordinate(destination->point->y))
        converted.point = destination->point;
    return converted;
}

std::optional<DocumentOutlineNode> outlineNode(const platform::PDFOutlineItem& item, std::size_t pageCount,
                                               std::int64_t level, std::int64_t& counter) {
    if (level >= maximumOutlineLevels || counter >= maximumOutlineNodes || !item.label) return std::nullopt;
    std::string title = trimmingWhitespaceAndNewlines(*item.label);
    if (title.empty()) return std::nullopt;

    DocumentOutlineNode node;
    node.id = "outline-" + std::to_string(++counter);
    node.title = std::move(title);
    node.level = level;
    for (const auto& child : item.children)
        if (auto childNode = outlineNode(child, pageCount, level + 1, counter))
            node.children.push_back(std::move(*childNode));
    node.destination = outlineDestination(item.destination, pageCount);
    return node;
}

std::optional<DocumentAST> structureFromOutline(const std::vector<platform::PDFOutlineItem>& items,
                                                std::size_t pageCount, const std::string& fileId) {
    std::int64_t counter = 0;
    std::vector<DocumentOutlineNode> nodes;
    for (const auto& item : items)
        if (auto node = outlineNode(item, pageCount, 0, counter)) nodes.push_back(std::move(*node));
    if (nodes.empty()) return std::nullopt;
    DocumentAST ast;
    ast.fileId = fileId;
    ast.schemaVersion = 4;
    ast.source = DocumentStructureSource::pdfOutline;
    ast.outline = std::move(nodes);
    ast.builtAt = Clock::shared().now();
    return ast;
}

std::optional<DocumentAST> structureFromOutline(const platform::PDFDocument& document, const std::string& fileId) {
    try {
        return structureFromOutline(document.outline(), document.pageCount(), fileId);
    } catch (const std::exception&) {
        return std::nullopt;  // an outline the page layer cannot read counts as none
    }
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
