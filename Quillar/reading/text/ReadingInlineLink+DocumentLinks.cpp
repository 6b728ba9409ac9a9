#include <algorithm>
#include <cmath>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFDocumentError.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/reading/text/ReadingInlineLink.h"

namespace quillar {
namespace {

// The page number at the end of a table-of-contents line and the dots or blanks leading to it.
const Regex& dottedLeaderRegex() {
    static const Regex regex(u"[\\s.．・·‥…]{2,}\\s*\\d+\\s*$");
    return regex;
}

bool isUsableCoordinate(double value) { return std::isfinite(value) && std::abs(value) < 1000000; }

}  // namespace

std::optional<ReadingInlineLink::SourceLine> ReadingInlineLink::linkSourceLine(
    std::int64_t pageNumber, const std::vector<const ReadingBlock*>& pageBlocks,
    const std::unordered_map<std::string, const DocumentBlock*>& documentBlocksByID, const Rect& linkRect) {
    const Rect link = linkRect.standardized();
    for (const ReadingBlock* block : pageBlocks) {
        const auto found = documentBlocksByID.find(block->sourceBlockID);
        if (found == documentBlocksByID.end() || found->second->lineMap.empty() || !block->text) continue;
        const DocumentBlock& source = *found->second;
        const std::u16string text = utf16(*block->text);
        const auto length = std::int64_t(text.size());
        const std::size_t lines = std::min(source.quads.size(), source.lineMap.size());
        for (std::size_t j = 0; j < lines; ++j) {
            if (source.quads[j].page != pageNumber) continue;
            const Rect quad = source.quads[j].rect();
            if (!(quad.width() > 0)) continue;
            const double overlapY = std::min(link.maxY(), quad.maxY()) - std::max(link.minY(), quad.minY());
            const double overlapX = std::min(link.maxX(), quad.maxX()) - std::max(link.minX(), quad.minX());
            if (!(overlapY > 0) || !(overlapX > 0) || overlapX < 0.9 * quad.width()) continue;
            const DocumentBlockLine& line = source.lineMap[j];
            const std::int64_t start = std::clamp<std::int64_t>(line.blockTextOffset, 0, length);
            // A corrupt offset or length that overflows ends the range at the text's end or before its start.
            std::int64_t sum = 0;
            const std::int64_t end =
                __builtin_add_overflow(line.blockTextOffset, line.utf16Length, &sum) ? (line.utf16Length > 0 ? length : 0)
                                                                                      : std::min(length, sum);
            if (start < end)
                return SourceLine{block->id, start, end,
                                  utf8(std::u16string_view(text).substr(std::size_t(start), std::size_t(end - start)))};
        }
    }
    return std::nullopt;
}

ReadingInlineLink::LinksByBlock ReadingInlineLink::documentLinks(std::string pdfData, const DocumentAST& ast,
                                                                 const std::vector<ReadingBlock>& blocks,
                                                                 const AnchorResolver& resolve) {
    LinksByBlock result;
    std::optional<platform::PDFDocument> document;
    try {
        document = platform::PDFDocument::fromBytes(std::move(pdfData));
    } catch (const platform::PDFDocumentError&) {
        return result;
    }

    std::unordered_map<std::string, const DocumentBlock*> documentBlocks;
    for (const auto& block : ast.blocks) documentBlocks.try_emplace(block.id, &block);
    std::unordered_map<std::int64_t, std::vector<const ReadingBlock*>> blocksByPage;
    for (const auto& block : blocks) blocksByPage[block.sourcePage].push_back(&block);

    const std::size_t pageCount = document->pageCount();
    for (std::size_t i = 0; i < pageCount; ++i) {
        const auto pageNumber = std::int64_t(i + 1);
        const auto pageBlocks = blocksByPage.find(pageNumber);
        if (pageBlocks == blocksByPage.end()) continue;
        for (const auto& link : document->page(i).links()) {
            // Web addresses and actions nobody may run are not followed from reading text.
            const auto* destination = std::get_if<platform::PDFDestination>(&link.target);
            if (!destination || destination->pageIndex >= pageCount) continue;
            std::optional<Point> point;
            if (destination->point && isUsableCoordinate(destination->point->x) &&
                isUsableCoordinate(destination->point->y))
                point = destination->point;

            const auto source = linkSourceLine(pageNumber, pageBlocks->second, documentBlocks, link.rect);
            if (!source) continue;
            DocumentOutlineNode node;
            node.id = "document-link";
            node.title = trimmingWhitespaceAndNewlines(utf8(dottedLeaderRegex().replacingMatches(utf16(source->text), u"")));
            node.level = 0;
            node.destination = DocumentDestination{std::int64_t(destination->pageIndex + 1), point};
            const auto anchor =
                resolve ? resolve(node, ast, blocks) : ReadingModeLayoutEngine::outlineAnchor(node, &ast, blocks);
            if (!anchor || anchor->blockID == source->blockID) continue;
            result[source->blockID].push_back(
                {source->start, source->end, Destination::block(anchor->blockID, anchor->characterIndex)});
        }
    }
    for (auto& [id, links] : result) sortByStart(links);
    return result;
}

}  // namespace quillar
